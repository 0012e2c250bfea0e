#pragma once

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

// A database a usage test writes as the tool would: its own read-write connection, closed
// when the object goes.
class UsageDatabase {
public:
    explicit UsageDatabase(const QString &path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    ~UsageDatabase() { sqlite3_close(m_handle); }
    UsageDatabase(const UsageDatabase &) = delete;
    UsageDatabase &operator=(const UsageDatabase &) = delete;

    // Runs statements; false (with the error in `error`) when one fails.
    bool exec(const QByteArray &sql)
    {
        char *message = nullptr;
        const bool ok = sqlite3_exec(m_handle, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK;
        error = message ? QString::fromUtf8(message) : QString();
        sqlite3_free(message);
        return ok;
    }

    QString error;

private:
    sqlite3 *m_handle = nullptr;
};
