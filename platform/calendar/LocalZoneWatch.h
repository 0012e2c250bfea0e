#pragma once

#include "kit/foundation/ClockChanges.h"

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>

#include <vector>

namespace platform {

// Hears the system's time zone change: the zone file (/etc/localtime) replaced, usually a
// link pointed elsewhere by renaming a new one over it, or rewritten in place. Its folder is
// watched too, since a file renamed over leaves the watch; only a change of what the zone file
// is (where it leads, its size and time) is told, not every change in the folder.
class LocalZoneWatch final : public QObject, public kit::ClockChanges {
    Q_OBJECT
public:
    static constexpr QLatin1StringView systemZoneFile{"/etc/localtime"};

    explicit LocalZoneWatch(QString zoneFile = QString(systemZoneFile), QObject *parent = nullptr);

    void onChange(Handler handler) override;

private:
    void look();
    QString identity() const;

    QString m_zoneFile;
    QString m_identity;
    QFileSystemWatcher m_watcher;
    std::vector<Handler> m_handlers;
};

} // namespace platform
