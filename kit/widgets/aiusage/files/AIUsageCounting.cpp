/*
 * Gives the token counters their common arithmetic, line reading and folder walk. A counter first
 * offers its change set to readChanged and, when that declines, walks its whole store. Lines are
 * read from a remembered offset, and what they yield is added into a table ordered by minute, from
 * which the horizon makes the summary. Nothing here keeps state between calls; offsets, tables and
 * buffers belong to the caller.
 */
#include "kit/widgets/aiusage/files/AIUsageCounting.h"

#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"

#include <QDir>
#include <QHashFunctions>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace kit::AIUsageCounting {

namespace {

constexpr qint64 largest = std::numeric_limits<qint64>::max();
// The tools nest their stores a few folders deep; nothing real is deeper than this.
constexpr int deepestFolder = 32;

} // namespace

Horizon Horizon::at(Date now, const std::optional<LocalCalendar> &calendar)
{
    // The week's start and the reach are placeholders until the next two lines, which need the
    // calendar chosen here.
    Horizon horizon{calendar.value_or(LocalCalendar::current()), now, 0};
    horizon.weekStart = AIUsageTokenUse::weekStartFor(now, horizon.calendar);
    horizon.since = AIUsageTokenUse::countingHorizon(now, horizon.calendar);
    return horizon;
}

AIUsageTokenUse Horizon::use(const AIUsageTokenUse::MinuteTable &minutes) const
{
    return AIUsageTokenUse::fromMinutes(minutes, weekStart, calendar);
}

bool readChanged(const std::optional<QSet<QString>> &changed, bool hasCounted,
                 const std::function<bool(const QString &path)> &matters, const std::function<void(const QString &path)> &read)
{
    // An empty set is still a change set: nothing is read and the answer is true, so no full look
    // follows.
    if (!changed || !hasCounted)
        return false;
    for (const QString &path : *changed) {
        if (matters(path))
            read(path);
    }
    return true;
}

qint64 saturatingAdd(qint64 sum, qint64 more)
{
    qint64 result = 0;
    // A sum overflows only when both numbers have the same sign, so the sign of `more` tells which
    // end was passed.
    if (__builtin_add_overflow(sum, more, &result))
        return more > 0 ? largest : std::numeric_limits<qint64>::min();
    return result;
}

void addTokens(AIUsageTokenUse::MinuteTable &minutes, qint64 minute, qint64 tokens)
{
    qint64 &sum = minutes[minute];
    sum = saturatingAdd(sum, tokens);
}

void dropBefore(AIUsageTokenUse::MinuteTable &minutes, qint64 minute)
{
    // The table is ordered, so with minutes 5, 7 and 9 a call with 7 removes only 5.
    minutes.erase(minutes.begin(), minutes.lower_bound(minute));
}

qint64 minuteOf(double unixSeconds)
{
    // A time for which no minute can be given lands in minute 0.
    return AIUsageTokenUse::minuteOf(Date::fromUnixSeconds(unixSeconds)).value_or(0);
}

qint64 keyOf(std::string_view bytes, std::optional<std::string_view> more)
{
    // The seed can differ from one process to the next, so keys must not be stored. A second part
    // is hashed with the first part's hash as its seed, which makes the key depend on both.
    size_t hash = qHashBits(bytes.data(), bytes.size(), QHashSeed::globalSeed());
    if (more)
        hash = qHashBits(more->data(), more->size(), hash ^ 0x9e3779b97f4a7c15ULL);
    return static_cast<qint64>(hash);
}

qint64 readDigitsAndSkip(AIUsageJSONScanner &scanner)
{
    scanner.skipWhitespace();
    qint64 number = 0;
    for (qint64 at = scanner.position(); at < scanner.count(); ++at) {
        const char c = scanner.bytes()[at];
        if (c < '0' || c > '9')
            break;
        // Once at the largest number, every further digit overflows again, so the result stays
        // there. "12.5" gives 12, as the point ends the run.
        if (__builtin_mul_overflow(number, 10, &number) || __builtin_add_overflow(number, c - '0', &number))
            number = largest;
    }
    // The loop only peeked; the scanner still stands at the value's start, so this steps over all
    // of it.
    scanner.skipValue();
    return number;
}

// Works on three things: `at` is where the next chunk starts, `pending` holds a line begun in
// earlier chunks, and `committed` moves only past line feeds. From 100, the bytes "ab", a line
// feed and "cd" hand over "ab" and return 103; "cd" is read again by the next call from there.
quint64 readLines(int fd, quint64 start, char *buffer, qint64 bufferSize, qint64 longestLine,
                  const std::function<void(const char *bytes, qint64 count)> &line, const std::function<void()> &afterChunk,
                  qint64 &bytesRead)
{
    quint64 committed = start;
    auto at = static_cast<qint64>(start);
    QByteArray pending;
    bool discarding = false;
    for (;;) {
        const qint64 read = AIUsageForeignFile::readAt(fd, buffer, bufferSize, at);
        if (read <= 0)
            break;
        bytesRead += read;
        AIUsageForeignFile::forget(fd, at, read);
        qint64 position = 0;
        while (position < read) {
            const auto *feed = static_cast<const char *>(std::memchr(buffer + position, '\n', static_cast<size_t>(read - position)));
            if (!feed) {
                if (!discarding) {
                    pending.append(buffer + position, read - position);
                    // From here to the next line feed nothing is kept, so one huge line cannot
                    // fill the memory.
                    if (pending.size() > longestLine) {
                        pending = QByteArray();
                        discarding = true;
                    }
                }
                break;
            }
            const qint64 end = feed - buffer;
            // The end of a dropped line: nothing is handed over, but the offset below still moves
            // past it, so it is not read again.
            if (discarding) {
                discarding = false;
            } else if (pending.isEmpty()) {
                // The bytes lie in the shared buffer, which the next chunk overwrites, so `line`
                // must copy what it wants to keep.
                line(buffer + position, end - position);
            } else {
                pending.append(buffer + position, end - position);
                line(pending.constData(), pending.size());
            }
            pending.clear();
            committed = static_cast<quint64>(at + end + 1);
            position = end + 1;
        }
        at += read;
        afterChunk();
    }
    return committed;
}

QString resolvedPath(const QString &path)
{
    // Given no buffer, realpath allocates the result, which must be freed here.
    char *resolved = ::realpath(path.toUtf8().constData(), nullptr);
    if (!resolved)
        return path;
    QString real = QString::fromUtf8(resolved);
    std::free(resolved);
    return real;
}

void walk(const QString &root, const std::function<bool(const QFileInfo &folder)> &enter,
          const std::function<void(const QFileInfo &entry)> &visit)
{
    // An explicit stack of folders with their depth, the root being 0, takes the place of
    // recursion. Folders at depth 32 are still listed, but none below them is entered.
    std::vector<std::pair<QString, int>> folders{{root, 0}};
    while (!folders.empty()) {
        // A copy, since the element is removed before its folder is listed and new ones are
        // pushed.
        const auto [folder, depth] = folders.back();
        folders.pop_back();
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo &entry : entries) {
            // A link to a folder fits neither branch and is skipped; a link to a file goes to
            // `visit`.
            if (entry.isDir() && !entry.isSymLink()) {
                if (depth < deepestFolder && enter(entry))
                    folders.emplace_back(entry.filePath(), depth + 1);
            } else if (!entry.isDir()) {
                visit(entry);
            }
        }
    }
}

} // namespace kit::AIUsageCounting
