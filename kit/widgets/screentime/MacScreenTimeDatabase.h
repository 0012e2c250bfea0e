#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/screentime/MacScreenTimeRecord.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

// The reference platform's activity database, read strictly read-only: its access state, its
// application-use rows and its census of streams. Every call opens and closes its own
// connection and blocks its caller, so callers run it on their own queue.
namespace MacScreenTime {

// Where the database lives below a home folder.
QString databasePath(const QString &home);

// Opens the file read-only and non-blocking and reads its first 16 bytes: the SQLite header
// is `granted`, a refusal (EPERM, EACCES) `needsFullDiskAccess`, anything else `unavailable`.
MacScreenTimeAccess probeAccess(const QString &path);

// The "/app/usage" rows that overlap the window, unclipped, in the database's order; at most
// 200,000. Rows breaking the row rules (identifier text of 1 to 255 bytes without controls or
// spaces, finite times with start > 0, end after start and before now + 1 day) are skipped.
// Nothing when no way of opening and querying the database succeeded, or when the path is
// not a regular file (a pipe there would block the reader).
std::optional<QList<MacScreenTimeRecord>> readRecords(const QString &path, Date from, Date to, Date now);

// The database's streams with their row counts, most rows first, at most 500.
std::optional<QList<MacKnowledgeStream>> readStreamCounts(const QString &path);

// The reference platform opens the panes where access is granted. This desktop has no such
// panes and no database to grant access to, so both open nothing.
void openFullDiskAccessSettings();
void openScreenTimeSettings();

} // namespace MacScreenTime

} // namespace kit
