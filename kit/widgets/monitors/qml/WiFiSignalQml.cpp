/*
 * Reads the Wi-Fi signal on a worker when a view asks and keeps the last reading as a map for QML.
 * A refresh queues one read; its answer is turned into a map, compared with the stored one and
 * signalled only if it differs. The busy flag spans the time from asking to answering, so
 * refreshes in between are dropped, not queued.
 */
#include "kit/widgets/monitors/qml/WiFiSignalQml.h"

#include "kit/widgets/monitors/WiFiSignalProbe.h"
#include "kit/widgets/monitors/WiFiSignalText.h"

#include <QLocale>
#include <QVariantMap>

namespace kit {

namespace {

QVariantMap readingMap(const WiFiSignalReading &reading)
{
    QVariantMap map{{QStringLiteral("state"), enumName(reading.state)}};
    const QLocale locale;
    if (reading.rssi) {
        map.insert(QStringLiteral("rssi"), *reading.rssi);
        map.insert(QStringLiteral("quality"), WiFiSignalText::quality(*reading.rssi));
        map.insert(QStringLiteral("bars"), WiFiSignalText::bars(*reading.rssi));
        map.insert(QStringLiteral("weak"), WiFiSignalText::isWeak(*reading.rssi));
        map.insert(QStringLiteral("rssiText"), WiFiSignalText::rssi(*reading.rssi, locale));
        // Noise is shown only against a signal strength, so a reading with noise but no `rssi`
        // gets neither noise key.
        if (reading.noise) {
            map.insert(QStringLiteral("noise"), *reading.noise);
            map.insert(QStringLiteral("noiseText"), WiFiSignalText::signalToNoise(*reading.rssi, *reading.noise, locale));
        }
    }
    if (reading.transmitRate) {
        map.insert(QStringLiteral("transmitRate"), *reading.transmitRate);
        map.insert(QStringLiteral("rateText"), WiFiSignalText::rate(*reading.transmitRate, locale));
    }
    if (reading.band)
        map.insert(QStringLiteral("band"), wifiBandText(*reading.band));
    if (reading.channelWidth)
        map.insert(QStringLiteral("channelWidth"), *reading.channelWidth);
    if (reading.standard)
        map.insert(QStringLiteral("standard"), *reading.standard);
    return map;
}

} // namespace

WiFiSignalQml::WiFiSignalQml(const WiFiSource &source, QObject *parent) : QObject(parent), m_source(source) {}

WiFiSignalQml::~WiFiSignalQml() = default;

void WiFiSignalQml::refresh()
{
    if (m_busy)
        return;
    m_busy = true;
    m_reads.ask(this, [this] { return WiFiSignalProbe::read(m_source); }, [this](const WiFiSignalReading &reading) {
        // Cleared before the comparison: the early return for an unchanged reading would otherwise
        // leave the flag set and block every later refresh.
        m_busy = false;
        const QVariant next = readingMap(reading);
        if (next == m_reading)
            return;
        m_reading = next;
        Q_EMIT readingChanged();
    });
}

} // namespace kit
