/*
 * Reads other programs' SQLite databases without writing to them. Opening gives an object that
 * owns the connection and closes it when it goes; queries prepare a statement, bind whole numbers,
 * and hand each row to a callback. A row is a thin view of the running statement, so its data must
 * be used or copied inside the callback.
 */
#include "kit/widgets/aiusage/files/AIUsageDatabase.h"

#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"

#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

namespace kit {

namespace {

// Finalizes a statement on every way out.
struct Statement {
    // Stays null when preparing fails, which sqlite3_finalize accepts.
    sqlite3_stmt *statement = nullptr;
    ~Statement() { sqlite3_finalize(statement); }
};

} // namespace

// SQLite refuses to close a connection with open statements; the methods here finalize theirs
// before they return.
void AIUsageDatabase::Close::operator()(sqlite3 *handle) const
{
    sqlite3_close(handle);
}

QByteArray AIUsageDatabase::uriOf(const QString &path)
{
    // QUrl escapes what a URI path may not hold ("%", "?", "#", spaces, non-ASCII letters).
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded(QUrl::FullyEncoded) + "?mode=ro";
}

std::optional<AIUsageDatabase> AIUsageDatabase::open(const QString &path)
{
    if (!AIUsageForeignFile::exists(path))
        return std::nullopt;
    sqlite3 *handle = nullptr;
    // The URI flag is what makes "mode=ro" count. Without SQLite's own mutex, a connection must
    // not be used by two threads at once.
    const int opened = sqlite3_open_v2(uriOf(path).constData(), &handle,
                                       SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        // SQLite can hand out a handle even when opening fails, and it must still be closed.
        sqlite3_close(handle);
        return std::nullopt;
    }
    // The owning program may hold a lock; SQLite then retries for this long before a step fails.
    sqlite3_busy_timeout(handle, busyTimeoutMilliseconds);
    return AIUsageDatabase(handle);
}

bool AIUsageDatabase::hasTable(const QString &name) const
{
    Statement statement;
    if (sqlite3_prepare_v2(m_handle.get(), "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1", -1,
                           &statement.statement, nullptr)
            != SQLITE_OK
        || !statement.statement)
        return false;
    const QByteArray bytes = name.toUtf8();
    sqlite3_bind_text(statement.statement, 1, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(statement.statement) == SQLITE_ROW;
    while (sqlite3_step(statement.statement) == SQLITE_ROW) {
    }
    return found;
}

AIUsageDatabase::Ending AIUsageDatabase::query(const char *sql, const QList<qint64> &bindings,
                                               const std::function<void(const Row &)> &take) const
{
    Statement statement;
    // SQL with no statement in it, such as an empty text, prepares without error but leaves a null
    // statement.
    if (sqlite3_prepare_v2(m_handle.get(), sql, -1, &statement.statement, nullptr) != SQLITE_OK || !statement.statement)
        return Ending::notPrepared;
    // SQLite numbers parameters from 1, so the first binding fills ?1.
    for (int index = 0; index < bindings.size(); ++index)
        sqlite3_bind_int64(statement.statement, index + 1, bindings[index]);
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.statement)) == SQLITE_ROW)
        take(Row(statement.statement));
    // A failure can come after some rows were already taken, so a caller must look at the ending
    // before it relies on them.
    return step == SQLITE_DONE ? Ending::done : Ending::failed;
}

bool AIUsageDatabase::Row::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

// NULL reads as 0 here; only isNull tells the two apart.
qint64 AIUsageDatabase::Row::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QByteArrayView AIUsageDatabase::Row::bytes(int column) const
{
    // The text is asked for before its size, because this call may convert the value and the size
    // must be that of the converted text. The view holds only until the statement steps on.
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
    if (!text)
        return {};
    return QByteArrayView(text, sqlite3_column_bytes(m_statement, column));
}

} // namespace kit
