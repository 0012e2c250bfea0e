#pragma once

#include "kit/widgets/dev/ProcessIdentity.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace kit {

// A development server of the user: one process listening on one port (1024 or above), with
// what the widget shows of it. `host` is "localhost" for wildcard and loopback addresses.
struct LocalServer {
    Q_GADGET
    Q_PROPERTY(QString id READ id)
    Q_PROPERTY(qint32 pid MEMBER pid)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(qint64 port MEMBER port)
    Q_PROPERTY(QString host MEMBER host)
    Q_PROPERTY(QString title READ title)
    Q_PROPERTY(QString address READ address)
    Q_PROPERTY(QString project READ projectText)
    Q_PROPERTY(QString script READ scriptText)
    Q_PROPERTY(bool isService MEMBER isService)

public:
    qint32 pid = 0;
    // The process's short command name.
    QString name;
    qint64 port = 0;
    QString host;
    std::optional<QString> path;
    std::optional<QString> project;
    // The launch label taken from the arguments ("vite", "npm run").
    std::optional<QString> script;
    // A database, broker or similar service rather than an application server.
    bool isService = false;
    // Who the process was when the scan found it; a stop acts only while it still is. None when
    // it could not be read, and then the server cannot be stopped.
    std::optional<ProcessIdentity> identity;

    friend bool operator==(const LocalServer &, const LocalServer &) = default;

    // "pid:port".
    QString id() const;
    // The service's display name, else the project, else the command.
    QString title() const;
    // "host:port".
    QString address() const;
    // "http://host:port", or none when that is not a valid address.
    std::optional<QUrl> url() const;
    // The application bundle holding the executable, when its path is inside one.
    std::optional<QString> appPath() const;

    QString projectText() const { return project.value_or(QString()); }
    QString scriptText() const { return script.value_or(QString()); }
};

} // namespace kit
