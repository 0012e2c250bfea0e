/*
 * Turns backup readings into maps of ready-made texts for views. `refresh` hands a copy of the
 * probe to a worker queue, where the reading is taken and converted, and the finished map comes
 * back to be stored and announced. A flag set on request and cleared on the answer keeps a second
 * reading from starting meanwhile.
 */
#include "kit/widgets/system/qml/TimeMachineQml.h"

#include "kit/concurrency/Worker.h"
#include "kit/widgets/system/TimeMachineText.h"

#include <QLocale>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Works for any optional whose value a QVariant can hold; an empty one becomes an invalid
// QVariant, which views see as undefined.
QVariant optionalVariant(const auto &value)
{
    return value ? QVariant(*value) : QVariant();
}

QVariantMap backupReadingMap(const TimeMachineReading &reading, const QLocale &locale)
{
    const std::optional<TimeMachineStatus> &status = reading.status;
    // A missing status counts as not running. The later uses of `status->` all stand behind this
    // flag, which is what makes the dereference valid.
    const bool running = status && status->running;
    QVariantMap map{{u"situation"_s, enumName(reading.situation())},
                    {u"running"_s, running},
                    {u"destinationName"_s, optionalVariant(reading.destinationName())},
                    {u"lastBackupText"_s,
                     reading.lastBackup ? QVariant(TimeMachineText::date(*reading.lastBackup, locale)) : QVariant()}};
    map.insert(u"phaseText"_s, running ? QVariant(TimeMachineText::phase(status->phase)) : QVariant());
    map.insert(u"progress"_s, running ? optionalVariant(status->progress) : QVariant());
    // Both byte counts are needed; with just one of them the text stays undefined while the other
    // running fields can still be filled.
    map.insert(u"progressText"_s, running && status->bytesCopied && status->bytesTotal
                                      ? QVariant(TimeMachineText::progress(*status->bytesCopied, *status->bytesTotal, locale))
                                      : QVariant());
    map.insert(u"remainingText"_s, running && status->timeRemaining
                                       ? QVariant(TimeMachineText::remaining(*status->timeRemaining, locale))
                                       : QVariant());
    return map;
}

} // namespace

TimeMachineQml::TimeMachineQml(QObject *parent) : TimeMachineQml(TimeMachineProbe(), parent) {}

// `m_available` is initialised from `m_probe`, not from the moved-from parameter, and this relies
// on `m_probe` being declared first in the class.
TimeMachineQml::TimeMachineQml(TimeMachineProbe probe, QObject *parent)
    : QObject(parent), m_probe(std::move(probe)), m_available(m_probe.isAvailable()),
      m_queue(std::make_unique<Worker>(u"app.orlanthe.kit.time-machine"_s, Worker::finish))
{
}

// The queue finishes its reading before it goes; the answer is dropped with this object.
TimeMachineQml::~TimeMachineQml() = default;

QString TimeMachineQml::unavailableText()
{
    return TimeMachineText::unavailable();
}

void TimeMachineQml::refresh()
{
    if (!m_available || m_readingUnderway)
        return;
    m_readingUnderway = true;
    // The locale is taken here and copied into the task, so the texts follow the default locale at
    // the time of the request.
    const QLocale locale;
    m_queue->ask(
        this, [probe = m_probe, locale] { return backupReadingMap(probe.read(), locale); },
        [this](QVariantMap map) {
            // Cleared before the signal, so a handler of `readingChanged` can call `refresh` again
            // and have it start a new reading.
            m_readingUnderway = false;
            m_reading = map;
            Q_EMIT readingChanged();
        });
}

} // namespace kit
