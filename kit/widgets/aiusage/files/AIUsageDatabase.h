#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace kit {

// One read-only connection to a SQLite database another program keeps writing (OpenCode's and
// Copilot's usage stores). It is opened read-only through a `file:` URI with `mode=ro`, so
// nothing is ever created or written, waits at most half a second for a writer's lock, and is
// closed when the object goes. A store in write-ahead-log mode needs its shared-memory file to
// be read; when it cannot be opened that way the store simply reads as nothing (never
// `immutable`, which could read stale pages). Statements take bound parameters only.
//
// Used by one count on one thread; never shared.
class AIUsageDatabase {
public:
    static constexpr int busyTimeoutMilliseconds = 500;

    // None when there is no file at the path or it cannot be opened read-only.
    static std::optional<AIUsageDatabase> open(const QString &path);
    // The URI a path is opened by: "file:" and the percent-escaped absolute path, "?mode=ro".
    static QByteArray uriOf(const QString &path);

    AIUsageDatabase(AIUsageDatabase &&) noexcept = default;
    AIUsageDatabase &operator=(AIUsageDatabase &&) noexcept = default;
    ~AIUsageDatabase() = default;

    // Whether a table of exactly that name exists (not a view, letter case as written).
    bool hasTable(const QString &name) const;

    // One row as the query's reader sees it.
    class Row {
    public:
        explicit Row(sqlite3_stmt *statement) : m_statement(statement) {}
        bool isNull(int column) const;
        qint64 integer(int column) const;
        // The column's bytes as SQLite gives them; empty for NULL.
        QByteArrayView bytes(int column) const;

    private:
        sqlite3_stmt *m_statement;
    };

    // How a query ended: not prepared, stopped by an error after the rows read so far, or done.
    enum class Ending { notPrepared, failed, done };

    // Prepares `sql`, binds the integers to ?1, ?2 … in order, and hands every row to `take`.
    Ending query(const char *sql, const QList<qint64> &bindings, const std::function<void(const Row &)> &take) const;

private:
    struct Close {
        void operator()(sqlite3 *handle) const;
    };
    explicit AIUsageDatabase(sqlite3 *handle) : m_handle(handle) {}

    std::unique_ptr<sqlite3, Close> m_handle;
};

} // namespace kit
