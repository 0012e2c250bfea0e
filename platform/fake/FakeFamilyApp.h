#pragma once

#include "kit/system/FamilyApp.h"

#include <QHash>

namespace platform {

// Installed and running applications a test lists by identifier.
class FakeFamilyApp final : public kit::FamilyApp {
public:
    void install(const QString &identifier, const QString &path) { m_installed.insert(identifier, path); }
    void run(const QString &identifier, qint64 processId) { m_running.insert(identifier, processId); }

    QList<Running> runningApps() const override
    {
        QList<Running> apps;
        for (auto entry = m_running.cbegin(); entry != m_running.cend(); ++entry)
            apps.append(Running{entry.key(), entry.value()});
        return apps;
    }

protected:
    std::optional<QString> installedPath(const QString &identifier) const override
    {
        if (const auto found = m_installed.constFind(identifier); found != m_installed.cend())
            return *found;
        return std::nullopt;
    }
    std::optional<qint64> runningProcess(const QString &identifier) const override
    {
        if (const auto found = m_running.constFind(identifier); found != m_running.cend())
            return *found;
        return std::nullopt;
    }

private:
    QHash<QString, QString> m_installed;
    QHash<QString, qint64> m_running;
};

} // namespace platform
