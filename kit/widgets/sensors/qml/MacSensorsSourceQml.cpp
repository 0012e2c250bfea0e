/*
 * Connects the sensors reader to QML without making the UI wait for it. `refresh`, `refreshReport`
 * and `reset` hand jobs to `m_queue`, where the reader is called; for the first two the answer
 * comes back to this object, is stored and is announced through `changed`. The time is taken when
 * the request is made, not when the job runs. `level` and `gaugeFraction` need neither the reader
 * nor the queue.
 */
#include "kit/widgets/sensors/qml/MacSensorsSourceQml.h"

#include "kit/concurrency/Worker.h"
#include "kit/foundation/Clock.h"
#include "kit/widgets/sensors/MacSensorMath.h"
#include "kit/widgets/sensors/MacSensorsReader.h"

#include <QVariantList>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QVariantMap readingMap(const MacSensorsReading &reading)
{
    QVariantMap map;
    for (const MacSensorPart part : allCases<MacSensorPart>()) {
        const std::optional<double> value = reading[part];
        // An absent value still gets its key, with an invalid `QVariant` that QML sees as
        // undefined.
        map.insert(enumName(part), value ? QVariant(*value) : QVariant());
    }
    QVariantList fans;
    for (const MacFanReading &fan : reading.fans) {
        fans.append(QVariantMap{{u"index"_s, fan.index},
                                {u"rpm"_s, fan.rpm},
                                {u"minimum"_s, fan.minimum},
                                {u"maximum"_s, fan.maximum},
                                {u"share"_s, fan.share()},
                                {u"isStopped"_s, fan.isStopped()}});
    }
    map.insert(u"fans"_s, fans);
    map.insert(u"hasProcessorTemperature"_s, reading.hasProcessorTemperature());
    return map;
}

} // namespace

// Nothing is read yet; the first `refresh` does that. `m_queue` is the last member and therefore
// destroyed first, while the stored answers still exist.
MacSensorsSourceQml::MacSensorsSourceQml(MacSensorsReader &reader, const Clock &clock, QObject *parent)
    : QObject(parent), m_reader(reader), m_clock(clock),
      m_queue(std::make_unique<Worker>(u"app.orlanthe.kit.sensors"_s, Worker::finish))
{
}

// The queue finishes what it was given before it goes, and the answers are dropped with this
// object, so the reader is never used after its owner let go of it.
MacSensorsSourceQml::~MacSensorsSourceQml() = default;

void MacSensorsSourceQml::refresh()
{
    // The flag goes up before the job is queued and comes down with its answer, so a view that
    // asks quickly cannot pile up readings.
    if (m_readingUnderway)
        return;
    m_readingUnderway = true;
    const Date now = m_clock.now();
    // The job captures the reader's address rather than `this`, so it touches none of this
    // object's members; only the answer does.
    m_queue->ask(
        this, [reader = &m_reader, now] { return readingMap(reader->read(now)); },
        [this](QVariantMap map) {
            m_readingUnderway = false;
            m_reading = map;
            Q_EMIT changed();
        });
}

// Has no guard like that of `refresh`, so each call queues a report of its own. `reading` is left
// alone, although both properties share the `changed` signal.
void MacSensorsSourceQml::refreshReport()
{
    const Date now = m_clock.now();
    m_queue->ask(
        this, [reader = &m_reader, now] { return reader->report(now); },
        [this](QStringList lines) {
            m_report = lines;
            Q_EMIT changed();
        });
}

void MacSensorsSourceQml::reset()
{
    // Queued because the reader's lock can be held through a slow backend read, which would stall
    // a direct caller. No `changed` follows, so views keep the old reading until the next
    // `refresh`.
    m_queue->post([reader = &m_reader] { reader->reset(); });
}

QString MacSensorsSourceQml::level(const QString &part, double celsius)
{
    const std::optional<MacSensorPart> known = enumFromName<MacSensorPart>(part);
    return enumName(known ? MacSensorMath::level(*known, celsius) : MacTemperatureLevel::normal);
}

double MacSensorsSourceQml::gaugeFraction(const QString &part, double celsius)
{
    const std::optional<MacSensorPart> known = enumFromName<MacSensorPart>(part);
    return known ? MacSensorMath::gaugeFraction(*known, celsius) : 0;
}

} // namespace kit
