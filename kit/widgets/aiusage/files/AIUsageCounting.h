#pragma once

#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"
#include "kit/widgets/aiusage/AIUsageTokenUse.h"

#include "kit/foundation/LocalCalendar.h"

#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>
#include <string_view>

namespace kit {

// What the token counters share: sums that stay within 64 bits, reply keys, digit runs of
// other programs' JSON, and the walk of a tool's store folder.
namespace AIUsageCounting {

// The week a count is for and how far back it reaches (the week's start, or a day back when
// that is earlier), in the calendar given or the current one.
struct Horizon {
    LocalCalendar calendar;
    Date weekStart;
    // Seconds since 1970.
    double since = 0;

    static Horizon at(Date now, const std::optional<LocalCalendar> &calendar);
    // The summary of a minute table for this week.
    AIUsageTokenUse use(const AIUsageTokenUse::MinuteTable &minutes) const;
};

// Hands the changed paths that matter to `read` when there is a change set and the counter
// has made its first full count; false when the caller must look at its whole store instead.
bool readChanged(const std::optional<QSet<QString>> &changed, bool hasCounted,
                 const std::function<bool(const QString &path)> &matters, const std::function<void(const QString &path)> &read);

// A sum that stays at the largest (or smallest) 64-bit number instead of wrapping.
qint64 saturatingAdd(qint64 sum, qint64 more);
// Adds tokens to a minute of a table, saturating.
void addTokens(AIUsageTokenUse::MinuteTable &minutes, qint64 minute, qint64 tokens);
// Drops the minutes before `minute`; that minute itself stays.
void dropBefore(AIUsageTokenUse::MinuteTable &minutes, qint64 minute);
// The minute of a time in seconds since 1970, saturating.
qint64 minuteOf(double unixSeconds);

// A key for a reply from raw id bytes (and a second part), good for the life of the process.
qint64 keyOf(std::string_view bytes, std::optional<std::string_view> more = std::nullopt);

// The run of ASCII digits at the scanner's position as a number (none gives 0, so a sign, a
// quote or null read as 0 and a fraction is cut off; a run past 64 bits stays at the largest
// number), and then the rest of the value stepped over.
qint64 readDigitsAndSkip(AIUsageJSONScanner &scanner);

// Reads the complete lines of an open file from `start` on, in chunks of the buffer's size
// read at their offsets, and hands each line (without its line feed) to `line`, in place when
// it lies in one chunk. A line longer than `longestLine` is dropped unread up to its line
// feed; an unfinished last line is left for later. `afterChunk` runs after every chunk and
// `bytesRead` grows by what was read. Returns the offset just past the last line feed read.
quint64 readLines(int fd, quint64 start, char *buffer, qint64 bufferSize, qint64 longestLine,
                  const std::function<void(const char *bytes, qint64 count)> &line, const std::function<void()> &afterChunk,
                  qint64 &bytesRead);

// The path with its links resolved; the path as given when it cannot be resolved.
QString resolvedPath(const QString &path);

// Walks the folder below `root`, entries named with a leading dot left out and linked folders
// not followed (so a link loop cannot hold the walk); folders for which `enter` is false, and
// those deeper than a tool's store could be, are not entered. Every other entry that is no
// folder goes to `visit`. A folder that cannot be listed gives nothing.
void walk(const QString &root, const std::function<bool(const QFileInfo &folder)> &enter,
          const std::function<void(const QFileInfo &entry)> &visit);

} // namespace AIUsageCounting

} // namespace kit
