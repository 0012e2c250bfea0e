#pragma once

#include "kit/foundation/AppLauncher.h"

#include <QHash>
#include <QList>

#include <utility>

namespace platform {

// Applications a test installs by hand; records what it was asked to open and start.
class FakeAppLauncher final : public kit::AppLauncher {
public:
    void openUrl(const QUrl &url) override { opened.append(url); }
    std::optional<Application> application(const QString &desktopId) const override
    {
        const auto found = installed.constFind(desktopId);
        return found == installed.cend() ? std::nullopt : std::optional<Application>(*found);
    }
    std::optional<Application> defaultApplication(const QString &mimeType) const override
    {
        const auto found = defaults.constFind(mimeType);
        return found == defaults.cend() ? std::nullopt : application(*found);
    }
    void launch(const QString &desktopId, Activation activation) override { launched.append({desktopId, activation}); }

    void install(const QString &name, const QString &desktopId) { installed.insert(desktopId, {name, desktopId}); }

    QHash<QString, Application> installed;
    // By MIME type, the desktop id of its application.
    QHash<QString, QString> defaults;
    QList<QUrl> opened;
    QList<std::pair<QString, Activation>> launched;
};

} // namespace platform
