#pragma once

#include <QImage>
#include <QPointer>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

namespace kit {

class NowPlayingMonitor;

// Serves "artwork/<source id>" and "icon/<source id>" from the monitor, scaled to the size the
// view asks for. Qt calls an image provider on the UI thread, where the monitor lives.
class NowPlayingImageProvider final : public QQuickImageProvider {
public:
    explicit NowPlayingImageProvider(NowPlayingMonitor &monitor);

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

private:
    QPointer<NowPlayingMonitor> m_monitor;
};

} // namespace kit
