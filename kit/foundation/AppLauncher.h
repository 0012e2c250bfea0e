#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace kit {

// Finds and starts the user's applications by their desktop-entry id, and opens web addresses
// in the user's browser. Widgets use it to open an engine's application, a server's page or a
// calendar; the platform implements it over the desktop entries, tests record the calls.
class AppLauncher {
public:
    struct Application {
        QString name;
        QString desktopId;

        friend bool operator==(const Application &, const Application &) = default;
    };

    enum class Activation { inBackground, toFront };

    virtual ~AppLauncher() = default;

    virtual void openUrl(const QUrl &url) = 0;
    // The installed application of that desktop id, or none.
    virtual std::optional<Application> application(const QString &desktopId) const = 0;
    // The application that opens files of that type, or none.
    virtual std::optional<Application> defaultApplication(const QString &mimeType) const = 0;
    // Starts the application; `inBackground` asks it not to take the focus.
    virtual void launch(const QString &desktopId, Activation activation) = 0;
};

} // namespace kit
