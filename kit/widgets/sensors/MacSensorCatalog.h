#pragma once

#include "kit/widgets/sensors/MacChip.h"
#include "kit/widgets/sensors/MacSensorPart.h"
#include "kit/widgets/sensors/MacSensorSource.h"

#include <QList>

#include <array>

namespace kit::MacSensorCatalog {

// Where each part's temperature may be read on each chip, in order of preference. After the
// lists of the Mac's own sensors come the names Linux's drivers give (coretemp's "Package id",
// k10temp's "Tctl", amdgpu's "edge" …), which are the only candidates of a chip that is
// neither Apple's nor Intel's. An empty list: the part has no source on that chip.
QList<MacSensorSource> sources(MacSensorPart part, const MacChip &chip);
QList<MacSensorSource> cpuSources(const MacChip &chip);
QList<MacSensorSource> gpuSources(const MacChip &chip);

// The key whose value is the number of fans.
inline constexpr char16_t fanCountKey[] = u"FNum";

// Fan `index`'s keys of its current, lowest and highest speed: "F", the index in upper-case
// hexadecimal, then "Ac", "Mn", "Mx".
std::array<QString, 3> fanKeys(int index);

} // namespace kit::MacSensorCatalog
