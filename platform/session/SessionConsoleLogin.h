#pragma once

#include "kit/system/ConsoleLogin.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QString>

namespace platform {

// When the user logged in at this machine: the creation time of the user's logind session,
// else the latest local login of the user in the login accounting file (utmp).
class SessionConsoleLogin final : public kit::ConsoleLogin {
public:
    // The system's own accounting file and the user this process runs as.
    static QString systemAccountingFile();
    static QString currentUserName();

    SessionConsoleLogin(QDBusConnection logindBus, QString accountingFile, QString userName);

    // Asks logind with a short bound on the wait: this runs once, during start-up.
    std::optional<kit::Date> consoleLoginDate() override;

    // The latest login of `user` at a local line: "console", a text console ("tty…") or a
    // graphical display (":0"); remote and terminal-emulator lines ("pts/…") do not count.
    static std::optional<kit::Date> latestConsoleLogin(const QByteArray &accountingRecords, const QString &user);

private:
    std::optional<kit::Date> logindSessionStart();

    QDBusConnection m_logindBus;
    QString m_accountingFile;
    QString m_userName;
};

} // namespace platform
