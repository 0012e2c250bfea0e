/*
 * Writes a SQLite database for screen time tests and supplies short helpers for Berlin times and
 * usage records. The constructor opens the file and creates the tables, the add() overloads insert
 * rows through one prepared statement each, and exec() runs other SQL. One connection serves all
 * of this and stays open until the fixture is destroyed. Times are stored as seconds since the
 * reference date.
 */
#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/screentime/MacScreenTimeRecord.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <QVariant>

#include <sqlite3.h>

#include <initializer_list>

// A database of the activity database's shape, written by the test: ZOBJECT rows of streams
// with their times and an optional ZSOURCE table naming the device of each row.
class KnowledgeFixture {
public:
    // With absent, the ZSOURCE table is not created, but ZOBJECT keeps its ZSOURCE column and rows
    // still carry a number there.
    enum class Sources { present, absent };

    // Expects a path with no such tables yet, since CREATE TABLE does not replace an existing one.
    explicit KnowledgeFixture(const QString &path, Sources sources = Sources::present) : m_path(path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        exec("CREATE TABLE ZOBJECT (Z_PK INTEGER PRIMARY KEY, ZSTREAMNAME VARCHAR, ZVALUESTRING VARCHAR, "
             "ZSTARTDATE TIMESTAMP, ZENDDATE TIMESTAMP, ZSOURCE INTEGER)");
        if (sources == Sources::present) {
            exec("CREATE TABLE ZSOURCE (Z_PK INTEGER PRIMARY KEY, ZDEVICEID VARCHAR)");
            // Source 1 has a null device, 2 an empty one and 3 a named one. Rows use source 1
            // unless told otherwise.
            exec("INSERT INTO ZSOURCE (Z_PK, ZDEVICEID) VALUES (1, NULL), (2, ''), (3, 'other-device')");
        }
    }
    ~KnowledgeFixture() { sqlite3_close_v2(m_db); }
    // The fixture owns its connection; a copy would close the same handle a second time.
    KnowledgeFixture(const KnowledgeFixture &) = delete;
    KnowledgeFixture &operator=(const KnowledgeFixture &) = delete;

    // The result code is dropped, so a failed statement shows up only through what later reads
    // find.
    void exec(const QByteArray &sql) { sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr); }

    // One row; a QVariant of any type lands in the column as that type (null when invalid).
    void add(const QVariant &identifier, const QVariant &start, const QVariant &end, int source = 1,
             const char *stream = "/app/usage")
    {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(m_db,
                           "INSERT INTO ZOBJECT (ZSTREAMNAME, ZVALUESTRING, ZSTARTDATE, ZENDDATE, ZSOURCE) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)",
                           -1, &statement, nullptr);
        sqlite3_bind_text(statement, 1, stream, -1, SQLITE_TRANSIENT);
        bind(statement, 2, identifier);
        bind(statement, 3, start);
        bind(statement, 4, end);
        sqlite3_bind_int(statement, 5, source);
        sqlite3_step(statement);
        sqlite3_finalize(statement);
    }
    void add(const char *identifier, kit::Date start, kit::Date end, int source = 1)
    {
        add(QString::fromUtf8(identifier), start.secondsSinceReference, end.secondsSinceReference, source);
    }

    // Lends the connection; the fixture still closes it.
    sqlite3 *db() const { return m_db; }

private:
    static void bind(sqlite3_stmt *statement, int index, const QVariant &value)
    {
        switch (value.typeId()) {
        case QMetaType::QString: {
            const QByteArray utf8 = value.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy. The local bytes are gone once this
            // case ends, before the statement is stepped.
            sqlite3_bind_text(statement, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            // Bound as text and not as a blob, which lets a test put bytes that are not valid
            // UTF-8 into a text column.
            sqlite3_bind_text(statement, index, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::Double:
            sqlite3_bind_double(statement, index, value.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
            sqlite3_bind_int64(statement, index, value.toLongLong());
            break;
        // Covers the invalid variant and also types not listed above, such as a bool.
        default:
            sqlite3_bind_null(statement, index);
        }
    }

    QString m_path;
    sqlite3 *m_db = nullptr;
};

inline const QTimeZone &screenTimeZone()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

// A wall-clock time in Berlin.
inline kit::Date berlinAt(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    // The fixed zone makes results independent of the machine's own. Midnights on either side of a
    // clock change lie 23 or 25 hours apart, not 24.
    return kit::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), screenTimeZone()));
}

// One use of an application between two moments.
inline kit::MacScreenTimeRecord useOf(const char *app, kit::Date from, kit::Date to)
{
    return {QString::fromLatin1(app), from.secondsSinceReference, to.secondsSinceReference};
}
