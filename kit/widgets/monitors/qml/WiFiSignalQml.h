#pragma once

#include "kit/concurrency/Worker.h"

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kit {

class WiFiSource;

// The Wi-Fi signal for views: `reading` is a map (`state`, and when connected `rssi`, `noise`,
// `transmitRate`, `band`, `channelWidth`, `standard`, with `quality`, `bars`, `weak`, `rssiText`,
// `noiseText`, `rateText`), undefined until the first read. A view asks with `refresh`; the read
// runs off the main thread, since the kernel may take a moment to answer.
class WiFiSignalQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(WiFiSignal)
    QML_UNCREATABLE("made by the host around its Wi-Fi source")
    Q_PROPERTY(QVariant reading READ reading NOTIFY readingChanged)
public:
    // `source` must outlive this object.
    explicit WiFiSignalQml(const WiFiSource &source, QObject *parent = nullptr);
    ~WiFiSignalQml() override;

    QVariant reading() const { return m_reading; }
    // Reads again, unless a read is already under way.
    Q_INVOKABLE void refresh();

Q_SIGNALS:
    void readingChanged();

private:
    const WiFiSource &m_source;
    QVariant m_reading;
    bool m_busy = false;
    Worker m_reads{QStringLiteral("app.orlanthe.kit.wifi"), Worker::finish};
};

} // namespace kit
