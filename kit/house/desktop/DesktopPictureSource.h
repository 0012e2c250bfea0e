#pragma once

#include "kit/house/desktop/DesktopBackground.h"
#include "kit/widgets/sky/PellmarDawn.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>

namespace kit {

class Worker;

// The user's desktop picture as a thumbnail for the backdrops of the kit's windows, read at
// most once in the source's life: the first `load` asks the desktop where the picture is and
// reads it off the UI thread; every later call, and every later change of picture, is ignored.
// A picture that cannot be read is none for good. The dawn picture is asked of its provider on
// first use and kept; unless the host names another, the provider is the kit's own dawn
// landscape (`PellmarDawn`). The host makes one source and hands it to every backdrop. UI thread
// only.
class DesktopPictureSource final : public QObject {
    Q_OBJECT
public:
    enum class State { waiting, loading, loaded };
    // The kit's dawn picture, or a null image when there is none.
    using DawnProvider = std::function<QImage()>;

    // The longer side of the thumbnail, in pixels.
    static constexpr int maxPixelSize = 1600;

    // `home` is the user's home folder, whose private folders are never read.
    // An empty `dawn` provider gives no dawn picture.
    DesktopPictureSource(std::unique_ptr<DesktopBackground> background, QString home,
                         DawnProvider dawn = &PellmarDawn::provide, QObject *parent = nullptr);
    ~DesktopPictureSource() override;

    // Starts the one load; `loaded` follows, on a later turn, whatever its outcome.
    void load();
    State state() const { return m_state; }
    // The thumbnail once loaded; a null image before and when there is none.
    const QImage &picture() const { return m_picture; }
    const QImage &dawn();
    // How many loads were started: 0 until something asks for the picture, then 1 for good.
    int loadCount() const { return m_loadCount; }

    // Whether `path` lies in one of the home folder's private folders ("Pictures", "Desktop",
    // "Documents", "Downloads", "Library/Mobile Documents"), deeper folders included. The test
    // is case-sensitive and each prefix ends with "/", so "Pictures Archive" is not one of them.
    static bool guarded(QStringView path, QStringView home);
    // The whole read of a picture, on any thread: a local file outside the guarded folders
    // (where a link leads counts too), a regular file (a pipe or device is never opened for reading, so it cannot block), turned
    // by its orientation and scaled so its longer side is at most `maxPixelSize`. None when any
    // step fails.
    static std::optional<QImage> thumbnail(const QUrl &url, const QString &home);

Q_SIGNALS:
    void loaded();

private:
    void read(const std::optional<QUrl> &url);
    void finish(const QImage &picture);

    std::unique_ptr<DesktopBackground> m_background;
    QString m_home;
    DawnProvider m_dawnProvider;
    std::optional<QImage> m_dawn;
    QImage m_picture;
    State m_state = State::waiting;
    int m_loadCount = 0;
    // Last, so its thread has ended before anything a read reports to goes.
    std::unique_ptr<Worker> m_queue;
};

} // namespace kit
