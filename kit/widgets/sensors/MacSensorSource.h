#pragma once

#include <QStringList>

namespace kit {

// One candidate place to read a temperature: SMC keys of four characters each, or prefixes of
// temperature sensors' names (a sensor belongs to the source when its name starts with one).
// The texts are tried and read in their order.
struct MacSensorSource {
    enum class Kind { smc, hid };

    Kind kind = Kind::smc;
    QStringList texts;

    static MacSensorSource smc(QStringList keys) { return {Kind::smc, std::move(keys)}; }
    static MacSensorSource hid(QStringList prefixes) { return {Kind::hid, std::move(prefixes)}; }

    friend bool operator==(const MacSensorSource &, const MacSensorSource &) = default;
};

} // namespace kit
