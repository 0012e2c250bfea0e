/*
 * Reads application uses and stream counts from an SQLite activity database without writing to it.
 * Each read first checks that the path is a regular file, then tries the opening forms in turn,
 * with a fresh connection for each, and returns the rows of the first query that runs to its end.
 * A failure at any stage moves on to the next attempt, and none is returned when all are used up.
 * The access probe works without SQLite and judges by the file's first bytes alone.
 */
#include "kit/widgets/screentime/MacScreenTimeDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QUrl>

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kit::MacScreenTime {

namespace {

// Caps the rows fetched, before unusable ones are dropped; reaching the cap is not reported to the
// caller.
constexpr int rowLimit = 200000;
// How long SQLite keeps retrying a locked database before a call fails as busy.
constexpr int busyMilliseconds = 300;
// The URI flag is what makes the "?mode=ro" suffixes of the opening forms work. Without SQLite's
// own mutex a connection must not be used by two threads at once; here each lives and dies within
// one call.
constexpr int openFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX; // 0x8041

// The device filter keeps this computer's rows; databases without the source table cannot
// prepare it and are read with the second statement.
constexpr const char *recordStatements[] = {
    "SELECT o.ZVALUESTRING, o.ZSTARTDATE, o.ZENDDATE\n"
    "FROM ZOBJECT o LEFT JOIN ZSOURCE s ON s.Z_PK = o.ZSOURCE\n"
    "WHERE o.ZSTREAMNAME = '/app/usage' AND o.ZSTARTDATE < ?2 AND o.ZENDDATE > ?1\n"
    "  AND (s.ZDEVICEID IS NULL OR s.ZDEVICEID = '')\n"
    "LIMIT ?3",
    "SELECT ZVALUESTRING, ZSTARTDATE, ZENDDATE\n"
    "FROM ZOBJECT\n"
    "WHERE ZSTREAMNAME = '/app/usage' AND ZSTARTDATE < ?2 AND ZENDDATE > ?1\n"
    "LIMIT ?3",
};

// Largest streams first, so the limit drops the smallest ones.
constexpr const char *countStatement =
    "SELECT ZSTREAMNAME, COUNT(*) FROM ZOBJECT GROUP BY ZSTREAMNAME ORDER BY COUNT(*) DESC LIMIT 500";

// One connection, closed when it goes, whatever the open left behind.
class Connection {
public:
    explicit Connection(const QByteArray &uri)
    {
        if (sqlite3_open_v2(uri.constData(), &m_db, openFlags, nullptr) != SQLITE_OK || !m_db) {
            // SQLite usually hands back a handle even when opening fails, and it must still be
            // closed. Closing null does nothing, so the destructor is fine after this too.
            sqlite3_close_v2(m_db);
            m_db = nullptr;
            return;
        }
        sqlite3_busy_timeout(m_db, busyMilliseconds);
        sqlite3_exec(m_db, "PRAGMA query_only = 1", nullptr, nullptr, nullptr);
    }
    ~Connection() { sqlite3_close_v2(m_db); }
    // A copy would close the same handle a second time.
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    sqlite3 *get() const { return m_db; }

private:
    sqlite3 *m_db = nullptr;
};

class Statement {
public:
    Statement(sqlite3 *db, const char *text)
    {
        // A failed prepare leaves a null statement, which the callers take as the sign to try the
        // next query or form.
        if (sqlite3_prepare_v2(db, text, -1, &m_statement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_statement);
            m_statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_statement; }

private:
    sqlite3_stmt *m_statement = nullptr;
};

// The two opening forms: read-only with a read-only shared-memory index, then plain read-only.
std::array<QByteArray, 2> openingForms(const QString &path)
{
    // Encoding matters because the path becomes part of a URI: a "?" or "#" in a folder name would
    // otherwise end the path early.
    const QByteArray url = QUrl::fromLocalFile(QDir::cleanPath(QDir(path).absolutePath())).toEncoded();
    return {url + "?mode=ro&readonly_shm=1", url + "?mode=ro"};
}

bool isRegularFile(const QString &path)
{
    // Follows symbolic links, so a link to a regular file passes, while a folder or a missing file
    // does not.
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 && S_ISREG(status.st_mode);
}

bool isNumber(int type)
{
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

// Identifiers are single tokens: control and format characters (Cc, Cf) and spaces mark a row
// that is not one.
bool isCleanIdentifier(const QString &identifier)
{
    // The limit counts UTF-8 bytes, not characters: 128 two-byte letters make 256 and are refused.
    const qsizetype bytes = identifier.toUtf8().size();
    if (bytes < 1 || bytes > 255)
        return false;
    // Goes by code points, since a character outside the basic plane is two QChars and neither
    // half has its category.
    for (const char32_t scalar : identifier.toUcs4()) {
        const QChar::Category category = QChar::category(scalar);
        if (scalar == U' ' || category == QChar::Other_Control || category == QChar::Other_Format)
            return false;
    }
    return true;
}

std::optional<MacScreenTimeRecord> recordOf(sqlite3_stmt *row, double ceiling)
{
    // Types are checked before the values are fetched, because SQLite converts silently: a text
    // date would come back as a number, 0 if it does not parse.
    if (sqlite3_column_type(row, 0) != SQLITE_TEXT || !isNumber(sqlite3_column_type(row, 1))
        || !isNumber(sqlite3_column_type(row, 2)))
        return std::nullopt;
    const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(row, 0));
    if (!text)
        return std::nullopt;
    // The byte count is asked for after the text, so it is the length of the UTF-8 form just
    // fetched.
    const QString identifier = QString::fromUtf8(text, sqlite3_column_bytes(row, 0));
    const double start = sqlite3_column_double(row, 1);
    const double end = sqlite3_column_double(row, 2);
    // Drops uses of zero or negative length, those starting at or before the reference date, and
    // those ending at or past the ceiling.
    if (!std::isfinite(start) || !std::isfinite(end) || !(end > start) || !(start > 0) || !(end < ceiling))
        return std::nullopt;
    if (!isCleanIdentifier(identifier))
        return std::nullopt;
    return MacScreenTimeRecord{identifier, start, end};
}

} // namespace

QString databasePath(const QString &home)
{
    return home + u"/Library/Application Support/Knowledge/knowledgeC.db";
}

MacScreenTimeAccess probeAccess(const QString &path)
{
    // Non-blocking, so that opening a named pipe does not wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // Only a refused permission points to the missing grant; a file that does not exist, for one,
    // is unavailable.
    if (fd < 0)
        return errno == EPERM || errno == EACCES ? MacScreenTimeAccess::needsFullDiskAccess
                                                  : MacScreenTimeAccess::unavailable;
    std::array<char, 16> header{};
    qsizetype total = 0;
    // A read may return fewer bytes than asked for or be interrupted by a signal, so it repeats
    // until 16 are in; end of file or another error stops it short.
    while (total < 16) {
        const ssize_t got = ::read(fd, header.data() + total, static_cast<size_t>(16 - total));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        total += got;
    }
    ::close(fd);
    // The literal has 15 characters, and its terminating zero is the 16th byte compared, as in the
    // file header.
    return total == 16 && std::memcmp(header.data(), "SQLite format 3", 16) == 0 ? MacScreenTimeAccess::granted
                                                                                  : MacScreenTimeAccess::unavailable;
}

std::optional<QList<MacScreenTimeRecord>> readRecords(const QString &path, Date from, Date to, Date now)
{
    if (!isRegularFile(path))
        return std::nullopt;
    for (const QByteArray &form : openingForms(path)) {
        const Connection connection(form);
        if (!connection.get())
            continue;
        for (const char *text : recordStatements) {
            const Statement statement(connection.get(), text);
            if (!statement.get())
                continue;
            // Uses that overlap the window are selected and returned whole: for a window of 100 to
            // 200, a use from 50 to 120 keeps its start of 50.
            sqlite3_bind_double(statement.get(), 1, from.secondsSinceReference);
            sqlite3_bind_double(statement.get(), 2, to.secondsSinceReference);
            sqlite3_bind_int64(statement.get(), 3, rowLimit);
            // One day past now, so a record ending slightly in the future is still kept.
            const double ceiling = now.secondsSinceReference + 86400.0;
            QList<MacScreenTimeRecord> records;
            int result = SQLITE_ROW;
            while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
                if (std::optional<MacScreenTimeRecord> record = recordOf(statement.get(), ceiling))
                    records.append(std::move(*record));
            }
            // Rows count only if the query ran to its end. After an error midway they are dropped,
            // and the next statement or form starts with an empty list, so a partial result is
            // never returned.
            if (result == SQLITE_DONE)
                return records;
        }
    }
    return std::nullopt;
}

std::optional<QList<MacKnowledgeStream>> readStreamCounts(const QString &path)
{
    if (!isRegularFile(path))
        return std::nullopt;
    for (const QByteArray &form : openingForms(path)) {
        const Connection connection(form);
        if (!connection.get())
            continue;
        const Statement statement(connection.get(), countStatement);
        if (!statement.get())
            continue;
        QList<MacKnowledgeStream> streams;
        int result = SQLITE_ROW;
        while ((result = sqlite3_step(statement.get())) == SQLITE_ROW) {
            // Grouping puts rows without a stream name in a group of their own, whose name is
            // NULL; it is skipped.
            if (sqlite3_column_type(statement.get(), 0) != SQLITE_TEXT)
                continue;
            const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0));
            if (!name)
                continue;
            streams.append({QString::fromUtf8(name, sqlite3_column_bytes(statement.get(), 0)),
                            sqlite3_column_int64(statement.get(), 1)});
        }
        // As with the records, a listing cut short by an error is discarded and the next form is
        // tried.
        if (result == SQLITE_DONE)
            return streams;
    }
    return std::nullopt;
}

void openFullDiskAccessSettings()
{
    // Nothing to open: no desktop here guards an activity database with a permission pane.
}

void openScreenTimeSettings()
{
    // Nothing to open: no desktop here has a screen-time settings pane.
}

} // namespace kit::MacScreenTime
