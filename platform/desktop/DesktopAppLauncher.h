#pragma once

#include "kit/foundation/AppLauncher.h"
#include "platform/desktop/DefaultBrowser.h"

#include <QLocale>
#include <QStringList>

#include <optional>

namespace platform {

class Workspace;

// Starts the user's applications from their desktop entries: the Exec line is split into an
// argument list the way the desktop-entry rules quote it, its field codes removed, and run
// detached in a session of its own, never through a shell. Web addresses go to the workspace.
class DesktopAppLauncher final : public kit::AppLauncher {
public:
    DesktopAppLauncher(Workspace &workspace, DefaultBrowser::Places places, QLocale locale);

    void openUrl(const QUrl &url) override;
    std::optional<Application> application(const QString &desktopId) const override;
    std::optional<Application> defaultApplication(const QString &mimeType) const override;
    void launch(const QString &desktopId, Activation activation) override;

    // The arguments of an Exec line, program first; none when its quoting is broken. Field codes
    // ("%f", "%U", …) are removed, "%%" becomes "%".
    static std::optional<QStringList> splitExec(QStringView exec);
    // The program of an Exec line as a path: absolute and executable, or found in the folders
    // programs are installed in.
    static std::optional<QString> program(const QString &name);

private:
    Workspace &m_workspace;
    DefaultBrowser::Places m_places;
    QLocale m_locale;
};

} // namespace platform
