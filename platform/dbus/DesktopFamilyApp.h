#pragma once

#include "kit/system/FamilyApp.h"

#include <QDBusConnection>

namespace platform {

// The maker's applications as the desktop knows them: one is installed when a desktop entry
// named after its identifier exists in the application folders, and runs while its identifier
// is an owned name on the session bus.
class DesktopFamilyApp final : public kit::FamilyApp {
public:
    explicit DesktopFamilyApp(QDBusConnection sessionBus);

    // The bus names beginning with the brand's prefix and the processes that own them; the
    // names this process owns are left out.
    QList<Running> runningApps() const override;

protected:
    std::optional<QString> installedPath(const QString &identifier) const override;
    std::optional<qint64> runningProcess(const QString &identifier) const override;

private:
    QDBusConnection m_sessionBus;
};

} // namespace platform
