#pragma once

#include "kit/widgets/monitors/MacBatteryStatus.h"

#include <QString>

namespace kit {

// Reads the kernel's power supplies (/sys/class/power_supply): the system's batteries, summed
// as one, and its adapters. Values that are missing, not numbers, negative or beyond 64 bits
// count as missing.
namespace PowerSupplyFolder {

// Batteries: supplies of type "Battery" that do not belong to a device (scope "Device": a
// mouse, a headset) and are present. Their charge is the sum of their energies, else of their
// charges, else the mean of their capacities. Plugged in: a "Mains" or USB supply is online;
// with no such supply listed, a battery that is not "Discharging". Times come from the kernel's
// estimates, else from the energy (or charge) over the power (or current) drawn.
MacBatteryStatus::Source read(const QString &root);

// One value file's number, or none.
std::optional<qint64> number(const QString &file);

} // namespace PowerSupplyFolder

} // namespace kit
