#pragma once

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace kit {

// What the settings guide needs to know of the desktop: which application is in front and
// where the managed windows are. The platform answers it from the window manager; a display
// that cannot be reached answers no front application and no windows.
class GuideDesktop {
public:
    struct FrontApp {
        // Its desktop-entry id ("org.gnome.Settings"); empty when it has none.
        QString desktopId;
        qint32 pid = 0;

        friend bool operator==(const FrontApp &, const FrontApp &) = default;
    };

    struct Window {
        enum class Type { normal, other };

        // Absent when the client does not say or runs on another host.
        std::optional<qint32> pid;
        Type type = Type::normal;
        // Minimised or otherwise not on screen.
        bool hidden = false;
        // On the root window, y down.
        QRectF frame;

        friend bool operator==(const Window &, const Window &) = default;
    };

    virtual ~GuideDesktop() = default;

    // The application of the active window; none without one.
    virtual std::optional<FrontApp> frontApp() = 0;
    // The managed windows, topmost first.
    virtual QList<Window> windows() = 0;
};

} // namespace kit
