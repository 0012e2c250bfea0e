/*
 * Counts the tokens in Claude's JSONL session files, per minute, and sums them up for the
 * calendar. `count` walks the whole folder the first time or when no change list is given, else it
 * reads just the changed files. `readFile` goes on from the offset kept in the file's mark, cuts
 * the bytes into lines, and hands each to `parseLine` and then `take`, which adds to `m_minutes`.
 * Marks and minutes belong together: a mark says which bytes the minutes already hold. The chunk
 * buffer is shared by `readFile` and `seekStart`, so calls must not overlap.
 */
#include "kit/widgets/aiusage/AIUsageClaudeCounter.h"

#include "kit/widgets/aiusage/AIUsageForeignFile.h"
#include "kit/widgets/aiusage/AIUsageValue.h"

#include <QDir>
#include <QFileInfo>
#include <QHashFunctions>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace kit {

namespace {

using Range = AIUsageJSONScanner::Range;

constexpr qint64 largest = std::numeric_limits<qint64>::max();

// Adds without wrapping round. Only two numbers of the same sign can overflow, so the sign of
// `more` tells which end to stop at: the largest number plus 1 stays the largest number.
qint64 saturatingAdd(qint64 sum, qint64 more)
{
    qint64 result = 0;
    if (__builtin_add_overflow(sum, more, &result))
        return more > 0 ? largest : std::numeric_limits<qint64>::min();
    return result;
}

// Searches exactly `count` bytes, because the lines lie inside a read buffer and have no
// terminating zero.
const char *find(const char *bytes, qint64 count, std::string_view needle)
{
    if (count < static_cast<qint64>(needle.size()))
        return nullptr;
    return static_cast<const char *>(::memmem(bytes, static_cast<size_t>(count), needle.data(), needle.size()));
}

// A key for a reply from its message id and request id, good for the life of the process.
qint64 replyKey(std::string_view messageId, std::optional<std::string_view> requestId)
{
    const size_t seed = QHashSeed::globalSeed();
    size_t hash = qHashBits(messageId.data(), messageId.size(), seed);
    // The first hash feeds the second, so the same message id with another request id gives
    // another key. Without a request id the message id alone decides.
    if (requestId)
        hash = qHashBits(requestId->data(), requestId->size(), hash ^ 0x9e3779b97f4a7c15ULL);
    return static_cast<qint64>(hash);
}

// Folders below the projects folder are walked to this depth at most; Claude nests two deep.
constexpr int deepestFolder = 32;

} // namespace

AIUsageClaudeCounter::AIUsageClaudeCounter(const QString &folder, AIUsagePaceClock &paceClock)
    : m_folder(folder), m_paceClock(paceClock)
{
    // Links in the folder's path are resolved once here, so the paths a walk finds start at the
    // real folder. If that fails, the path stays as given. `realpath` allocates the result, which
    // has to go back through `free`.
    if (char *resolved = ::realpath(folder.toUtf8().constData(), nullptr)) {
        m_folder = QString::fromUtf8(resolved);
        std::free(resolved);
    }
}

AIUsageClaudeCounter::~AIUsageClaudeCounter() = default;

// The same choice `scanAll` makes while walking, applied to a single path from a change list.
bool AIUsageClaudeCounter::matters(const QString &path) const
{
    return path.endsWith(QLatin1StringView(".jsonl")) && !path.contains(QLatin1StringView("/tool-results/"));
}

AIUsageTokenUse AIUsageClaudeCounter::count(const std::optional<QSet<QString>> &changed, Date now)
{
    // A pace lives for one count only: it measures from its start, so idle time between two counts
    // must not be credited to the next one.
    if (m_paces)
        m_pace = AIUsagePace::start(AIUsagePace::standardShare, m_paceClock);
    const LocalCalendar calendar = m_calendar.value_or(LocalCalendar::current());
    const Date weekStart = AIUsageTokenUse::weekStartFor(now, calendar);
    const double since = AIUsageTokenUse::countingHorizon(now, calendar);

    // Until a full walk has been done, a change list is not enough, since it says nothing of the
    // files that did not change.
    if (changed && m_hasCounted) {
        for (const QString &path : *changed) {
            if (matters(path))
                readFile(path, since);
        }
    } else {
        scanAll(since);
    }

    // The horizon moves on between counts, so minutes that were inside it last time can now lie
    // before it. They are dropped before the sums are made.
    const qint64 cutMinute = AIUsageTokenUse::minuteOf(Date::fromUnixSeconds(since)).value_or(0);
    m_minutes.erase(m_minutes.begin(), m_minutes.lower_bound(cutMinute));
    m_hasCounted = true;
    const AIUsageTokenUse use = AIUsageTokenUse::fromMinutes(m_minutes, weekStart, calendar);
    m_pace.reset();
    return use;
}

// Forgets marks and minutes together. Keeping the marks alone would lose the tokens already read,
// and keeping the minutes alone would count them twice at the next walk.
void AIUsageClaudeCounter::reset()
{
    m_marks.clear();
    m_minutes.clear();
    m_hasCounted = false;
    m_buffer.reset();
}

// Sleeps if this count is ahead of its share of CPU time; outside a paced count it does nothing.
void AIUsageClaudeCounter::rest() const
{
    if (m_pace)
        m_pace->throttle();
}

// Allocated at the first read and kept until `reset`. `readFile` fills it only after `seekStart`
// has returned, so the two can use the same memory.
char *AIUsageClaudeCounter::buffer()
{
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(static_cast<size_t>(chunkSize));
    return m_buffer.get();
}

void AIUsageClaudeCounter::scanAll(double since)
{
    QSet<QString> seen;
    // A walk of our own rather than a deep iterator, so the tool-results folders are never
    // entered and linked folders are not followed into loops.
    std::vector<std::pair<QString, int>> folders{{m_folder, 0}};
    while (!folders.empty()) {
        // Copied, not referenced, because the element is popped next and the vector may move its
        // storage when subfolders are added.
        const auto [folder, depth] = folders.back();
        folders.pop_back();
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo &entry : entries) {
            rest();
            const QString name = entry.fileName();
            if (entry.isDir() && !entry.isSymLink()) {
                // The projects folder has depth 0. A folder at depth 31 still adds its subfolders
                // at depth 32, but those add none of their own.
                if (name != QLatin1StringView("tool-results") && depth < deepestFolder)
                    folders.emplace_back(entry.filePath(), depth + 1);
                continue;
            }
            if (entry.suffix() == QLatin1StringView("jsonl")) {
                seen.insert(entry.filePath());
                readFile(entry.filePath(), since);
            }
        }
    }
    // Marks of files that are gone are dropped so the table does not grow for ever. Their tokens
    // stay in the minutes until the horizon passes them.
    m_marks.removeIf([&seen](const auto &mark) { return !seen.contains(mark.key()); });
}

// Reads what was added to one file since its mark and stores the new mark. A file last modified
// before the horizon is passed over without opening it.
void AIUsageClaudeCounter::readFile(const QString &path, double since)
{
    const std::optional<AIUsageFileFacts> facts = AIUsageForeignFile::facts(path);
    if (!facts || !facts->regular || facts->modified.unixSeconds() < since)
        return;
    const qint64 size = facts->size;
    Mark mark = m_marks.value(path, Mark{.created = facts->created, .inode = facts->inode});
    // Same time and same size as at the last look: nothing to read.
    if (mark.modified == facts->modified && mark.size == static_cast<quint64>(size))
        return;
    qint64 start = 0;
    // Goes on only in the same file, told by creation time and inode, that still reaches the old
    // offset. With an offset of 500, a size of 800 reads on from 500, while a size of 300 starts
    // again at 0.
    if (mark.created == facts->created && mark.inode == facts->inode && static_cast<quint64>(size) >= mark.offset) {
        start = static_cast<qint64>(mark.offset);
    } else {
        // Replaced or shrunk: read again from the start; what the old file gave stays counted.
        mark = Mark{.created = facts->created, .inode = facts->inode};
    }
    // A large file that began before the horizon may hold much that no longer counts, so a search
    // finds a later place to start. Aiming an hour before the horizon leaves room for lines
    // slightly out of order.
    if (start == 0 && m_seeksOldParts && size >= seekingSize && since > facts->created.unixSeconds()) {
        start = seekStart(path, size, since - 3600);
        mark.offset = static_cast<quint64>(start);
    }

    const FileDescriptor fd = AIUsageForeignFile::open(path);
    if (fd.valid()) {
        ++m_statistics.filesOpened;
        char *chunk = buffer();
        // Replies dated more than three seconds before the file was created are not counted from
        // it. The three seconds allow for small differences between the two times.
        const double creationFloor = mark.created.unixSeconds() - 3.0;
        // Holds the start of a line that runs past the end of a chunk, until a later chunk brings
        // its line feed.
        QByteArray pending;
        bool discarding = false;
        qint64 at = start;
        const auto lineRead = [&](const char *line, qint64 length) {
            if (const std::optional<Reply> reply = parseLine(line, length))
                take(*reply, mark, since, creationFloor);
        };
        for (;;) {
            // Reads until nothing more comes rather than up to `size`, so lines appended meanwhile
            // are taken too.
            const qint64 read = AIUsageForeignFile::readAt(fd.get(), chunk, chunkSize, at);
            if (read <= 0)
                break;
            m_statistics.bytesRead += read;
            AIUsageForeignFile::forget(fd.get(), at, read);
            qint64 position = 0;
            while (position < read) {
                const auto *feed = static_cast<const char *>(std::memchr(chunk + position, '\n', static_cast<size_t>(read - position)));
                if (!feed) {
                    if (!discarding) {
                        pending.append(chunk + position, read - position);
                        // A line this long is given up and its memory released. `discarding` then
                        // skips the bytes up to its line feed, where normal reading starts again.
                        if (pending.size() > longestLine) {
                            pending = QByteArray();
                            discarding = true;
                        }
                    }
                    break;
                }
                const qint64 end = feed - chunk;
                if (discarding) {
                    discarding = false;
                } else if (pending.isEmpty()) {
                    // A line that lies whole in the chunk is parsed in place, without a copy.
                    lineRead(chunk + position, end - position);
                } else {
                    pending.append(chunk + position, end - position);
                    lineRead(pending.constData(), pending.size());
                }
                pending.clear();
                // The offset moves only past complete lines. With the chunk at 1000 and a line
                // feed at 200 in it, it becomes 1201. A last line still being written is left out
                // and read again from its start next time.
                mark.offset = static_cast<quint64>(at + end + 1);
                position = end + 1;
            }
            at += read;
            rest();
        }
    }
    // Size and time are those from before the read, so a file that grew during it looks changed
    // next time. The offset keeps lines already taken from being counted again.
    mark.size = static_cast<quint64>(size);
    mark.modified = facts->modified;
    m_marks.insert(path, mark);
}

// Adds one parsed reply to its minute. Lines that repeat the reply just before them add only their
// growth: totals of 100, 100 and 250 under one key add 100, 0 and 150. Only the last key of a file
// is remembered, so repeats are recognised only when no other reply stands between them.
void AIUsageClaudeCounter::take(const Reply &reply, Mark &mark, double since, double creationFloor)
{
    if (mark.lastKey == reply.key) {
        if (reply.tokens <= mark.lastTokens)
            return;
        const qint64 growth = reply.tokens - mark.lastTokens;
        mark.lastTokens = reply.tokens;
        // Growth goes to the minute of the reply's first line, whatever time the repeat carries,
        // and only if that first line was counted.
        if (mark.lastCounted)
            m_minutes[mark.lastMinute] = saturatingAdd(m_minutes[mark.lastMinute], growth);
        return;
    }
    mark.lastKey = reply.key;
    mark.lastTokens = reply.tokens;
    mark.lastMinute = AIUsageTokenUse::minuteOf(Date::fromUnixSeconds(reply.time)).value_or(0);
    // The key and total are already stored, so repeats of a reply that is left out are recognised
    // and left out as well.
    if (reply.time < creationFloor) {
        mark.lastCounted = false;
        return;
    }
    mark.lastCounted = reply.time >= since;
    if (mark.lastCounted)
        m_minutes[mark.lastMinute] = saturatingAdd(m_minutes[mark.lastMinute], reply.tokens);
}

// Halves the file to find a line start from which reading can begin, relying on timestamps that
// rise through the file. `low` is 0 or the start of a line dated before `before`, so a search that
// learns nothing returns 0 and the whole file is read.
qint64 AIUsageClaudeCounter::seekStart(const QString &path, qint64 size, double before)
{
    const FileDescriptor fd = AIUsageForeignFile::open(path);
    if (!fd.valid())
        return 0;
    char *chunk = buffer();
    qint64 low = 0;
    qint64 high = size;
    // Stops once the range is small enough that reading it through costs little.
    while (high - low > seekingWindow) {
        const qint64 middle = low + (high - low) / 2;
        const qint64 read = AIUsageForeignFile::readAt(fd.get(), chunk, chunkSize, middle);
        ++m_statistics.seekReads;
        if (read <= 0) {
            high = middle;
            continue;
        }
        m_statistics.bytesRead += read;
        AIUsageForeignFile::forget(fd.get(), middle, read);
        std::optional<double> time;
        qint64 lineStart = 0;
        // `middle` usually falls inside a line, so the search begins after the first line feed and
        // looks at complete lines only.
        if (const auto *first = static_cast<const char *>(std::memchr(chunk, '\n', static_cast<size_t>(read)))) {
            qint64 position = first - chunk + 1;
            while (!time && position < read) {
                const auto *feed = static_cast<const char *>(std::memchr(chunk + position, '\n', static_cast<size_t>(read - position)));
                if (!feed)
                    break;
                const qint64 end = feed - chunk;
                if (const char *needle = find(chunk + position, end - position, timestampNeedle)) {
                    const char *value = needle + timestampNeedle.size();
                    if (const auto *quote = static_cast<const char *>(std::memchr(value, '"', static_cast<size_t>(chunk + end - value)))) {
                        time = AIUsageValue::timestamp(value, quote - value);
                        lineStart = position;
                    }
                }
                position = end + 1;
            }
        }
        if (time && *time < before)
            low = middle + lineStart;
        else
            high = middle;
    }
    return low;
}

// Sums the four token counters of a usage object and skips its other members. Input 12 with a
// cache read of 3.9 gives 15. Null means the object could not be read.
std::optional<qint64> AIUsageClaudeCounter::usageTotal(AIUsageJSONScanner &scanner)
{
    if (!scanner.beginObject())
        return std::nullopt;
    qint64 total = 0;
    for (;;) {
        const std::optional<Range> key = scanner.readKey();
        if (!key)
            return std::nullopt;
        const std::string_view name = scanner.text(*key);
        if (name == "input_tokens" || name == "output_tokens" || name == "cache_read_input_tokens"
            || name == "cache_creation_input_tokens") {
            scanner.skipWhitespace();
            // The digits at the value's start: a sign, a quote, null or a leading point give 0, a
            // fraction is cut off, and a run too long for 64 bits stays at the largest number.
            qint64 number = 0;
            for (qint64 at = scanner.position(); at < scanner.count(); ++at) {
                const char c = scanner.bytes()[at];
                if (c < '0' || c > '9')
                    break;
                if (__builtin_mul_overflow(number, 10, &number) || __builtin_add_overflow(number, c - '0', &number))
                    number = largest;
            }
            // The digits were only looked at, so the scanner still stands before the value and has
            // to step over it.
            scanner.skipValue();
            total = saturatingAdd(total, number);
        } else if (!scanner.skipValue()) {
            return std::nullopt;
        }
        if (!scanner.nextElement())
            return total;
    }
}

// Gets key, total and time from one line, or null if it is no complete assistant reply. The
// members may come in any order, and scanning stops as soon as all are known.
std::optional<AIUsageClaudeCounter::Reply> AIUsageClaudeCounter::parseLine(const char *bytes, qint64 count)
{
    // A cheap search near the line's start turns away other lines before any JSON is scanned.
    if (!bytes || count <= 0 || !find(bytes, std::min(count, quickTestLength), roleNeedle))
        return std::nullopt;
    AIUsageJSONScanner scanner(bytes, count);
    if (!scanner.beginObject())
        return std::nullopt;
    bool assistant = false;
    std::optional<double> time;
    std::optional<Range> requestId;
    std::optional<Range> messageId;
    std::optional<qint64> usage;
    const auto next = [&scanner]() { return scanner.atEnd() ? '\0' : scanner.bytes()[scanner.position()]; };
    for (;;) {
        const std::optional<Range> key = scanner.readKey();
        if (!key)
            return std::nullopt;
        const std::string_view name = scanner.text(*key);
        scanner.skipWhitespace();
        if (name == "type") {
            if (scanner.atEnd())
                return std::nullopt;
            if (next() != '"') {
                scanner.skipValue();
                return std::nullopt;
            }
            const std::optional<Range> type = scanner.readString();
            if (!type || scanner.text(*type) != "assistant")
                return std::nullopt;
            assistant = true;
        } else if (name == "message") {
            if (!scanner.atEnd()) {
                if (next() != '{') {
                    scanner.skipValue();
                } else if (scanner.beginObject()) {
                    for (;;) {
                        const std::optional<Range> member = scanner.readKey();
                        if (!member)
                            return std::nullopt;
                        const std::string_view memberName = scanner.text(*member);
                        if (memberName == "usage")
                            usage = usageTotal(scanner);
                        else if (memberName == "id")
                            messageId = scanner.readStringValue();
                        else if (!scanner.skipValue())
                            return std::nullopt;
                        if (!scanner.nextElement())
                            break;
                    }
                }
            }
        } else if (name == "timestamp") {
            if (!scanner.atEnd()) {
                if (next() == '"') {
                    if (const std::optional<Range> text = scanner.readString())
                        time = AIUsageValue::timestamp(bytes + text->start, text->size());
                } else {
                    scanner.skipValue();
                }
            }
        } else if (name == "requestId") {
            // A later request id replaces an earlier one, even if it is not a string.
            requestId.reset();
            if (!scanner.atEnd()) {
                if (next() == '"')
                    requestId = scanner.readString();
                else
                    scanner.skipValue();
            }
        } else {
            if (scanner.atEnd() || !scanner.skipValue())
                return std::nullopt;
        }
        if (!assistant) {
            if (scanner.atEnd())
                return std::nullopt;
        } else if (time && requestId && messageId && usage) {
            break;
        }
        if (!scanner.nextElement())
            break;
    }
    // The request id may be missing; the other parts may not.
    if (!assistant || !time || !messageId || !usage)
        return std::nullopt;
    const std::optional<std::string_view> request = requestId ? std::optional(scanner.text(*requestId)) : std::nullopt;
    // The ranges point into the line's bytes, which the next chunk overwrites, so the ids are
    // hashed now and the reply holds numbers only.
    return Reply{replyKey(scanner.text(*messageId), request), *usage, *time};
}

} // namespace kit
