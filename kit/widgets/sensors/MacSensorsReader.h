#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/sensors/MacChip.h"
#include "kit/widgets/sensors/MacSensorHold.h"
#include "kit/widgets/sensors/MacSensorPart.h"
#include "kit/widgets/sensors/MacSensorSource.h"
#include "kit/widgets/sensors/MacSensorsReading.h"

#include <QStringList>

#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace kit {

class MacSensorsBackend;

// The temperatures of the processor (or, failing that, the system on a chip), the graphics
// processor and the battery, and the fan speeds. Which sensors work differs from machine to
// machine, so the reader tries the catalogue's candidates once, keeps for each part the first
// that gives a believable value and afterwards reads only those; it looks again, at most once
// a minute, only while a part has no source. A hold per part bridges gaps of a few seconds.
// No thread or timer of its own: a view asks when it wants a reading. Any thread may call it;
// each call holds the one lock throughout, backend calls included.
class MacSensorsReader {
public:
    static constexpr double lookInterval = 60;
    static constexpr double holdDuration = 10;

    // Without a backend the reader reads this machine's drivers.
    MacSensorsReader(MacChip chip, std::unique_ptr<MacSensorsBackend> backend);
    ~MacSensorsReader();

    const MacChip &chip() const { return m_chip; }

    MacSensorsReading read(Date now);
    std::map<MacSensorPart, MacSensorSource> chosenSources();
    // Back to the state of a new reader; the backend opens its sources again on next use.
    void reset();
    // Diagnostic lines: the chip, each part with its source and raw values, the fans.
    QStringList report(Date now);

private:
    QList<double> valuesLocked(const MacSensorSource &source);
    bool needsSourceLocked(MacSensorPart part) const;
    bool everyPartChosenLocked() const;
    void chooseLocked(Date now);
    std::optional<MacSensorSource> qualifyingLocked(MacSensorPart part, const MacSensorSource &candidate);

    const MacChip m_chip;
    const std::unique_ptr<MacSensorsBackend> m_backend;
    std::mutex m_lock;
    std::map<MacSensorPart, MacSensorSource> m_chosen;
    std::optional<int> m_fanCount;
    std::optional<Date> m_lastLook;
    std::map<MacSensorPart, MacSensorHold> m_holds;
};

} // namespace kit
