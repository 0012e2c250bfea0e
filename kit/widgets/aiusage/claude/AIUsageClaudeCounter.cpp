/*
 * Adds up the tokens of Claude's replies by minute from the .jsonl files below a folder, normally
 * reading a file only from where the last count stopped. count is the way in: it reads the changed
 * files or walks the whole folder, and both routes end in readFile, which passes lines through
 * parseLine and the replies found to take. A Mark per path remembers the offset, the file's
 * identity and the last reply, while m_minutes holds the sums; the two are only right together.
 * Long work calls rest between steps, which throttles it while a pace is set.
 */
#include "kit/widgets/aiusage/claude/AIUsageClaudeCounter.h"

#include "kit/widgets/aiusage/files/AIUsageCounting.h"
#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include <QFileInfo>

#include <cstring>

namespace kit {

namespace {

using Range = AIUsageJSONScanner::Range;

const char *find(const char *bytes, qint64 count, std::string_view needle)
{
    // Also turns away a negative count, which the cast to size_t would make huge.
    if (count < static_cast<qint64>(needle.size()))
        return nullptr;
    return static_cast<const char *>(::memmem(bytes, static_cast<size_t>(count), needle.data(), needle.size()));
}

} // namespace

AIUsageClaudeCounter::AIUsageClaudeCounter(const QString &folder, AIUsagePaceClock &paceClock)
    : m_folder(AIUsageCounting::resolvedPath(folder)), m_paceClock(paceClock)
{
}

AIUsageClaudeCounter::~AIUsageClaudeCounter() = default;

bool AIUsageClaudeCounter::matters(const QString &path) const
{
    // Must agree with what scanAll enters and reads, or a file would count on one route and not on
    // the other.
    return path.endsWith(QLatin1StringView(".jsonl")) && !path.contains(QLatin1StringView("/tool-results/"));
}

AIUsageTokenUse AIUsageClaudeCounter::count(const std::optional<QSet<QString>> &changed, Date now)
{
    // The pace lasts for this call only: it is reset at the end, after which rest does nothing.
    if (m_paces)
        m_pace = AIUsagePace::start(AIUsagePace::standardShare, m_paceClock);
    const AIUsageCounting::Horizon window = AIUsageCounting::Horizon::at(now, m_calendar);
    const double since = window.since;

    if (!AIUsageCounting::readChanged(
            changed, m_hasCounted, [this](const QString &path) { return matters(path); },
            [this, since](const QString &path) { readFile(path, since); })) {
        scanAll(since);
    }

    // Done after reading and before the sums are used. The window moves on with `now`, so minutes
    // that have left it must go or they would pile up from count to count.
    AIUsageCounting::dropBefore(m_minutes, AIUsageCounting::minuteOf(since));
    m_hasCounted = true;
    const AIUsageTokenUse use = window.use(m_minutes);
    m_pace.reset();
    return use;
}

void AIUsageClaudeCounter::reset()
{
    // Marks and minutes must be cleared together: offsets kept alone would skip tokens no longer
    // in the sums, and sums kept alone would be added to again by the next full read.
    m_marks.clear();
    m_minutes.clear();
    m_hasCounted = false;
    m_buffer.reset();
}

void AIUsageClaudeCounter::rest() const
{
    if (m_pace)
        m_pace->throttle();
}

// Allocated on first use and shared by seekStart and the line reading. That works because readFile
// lets seekStart finish before it reads lines.
char *AIUsageClaudeCounter::buffer()
{
    if (!m_buffer)
        m_buffer = std::make_unique<char[]>(static_cast<size_t>(chunkSize));
    return m_buffer.get();
}

void AIUsageClaudeCounter::scanAll(double since)
{
    QSet<QString> seen;
    // The tool-results folders hold what tools gave back, never replies, and are not entered.
    AIUsageCounting::walk(
        m_folder,
        [this](const QFileInfo &folder) {
            rest();
            return folder.fileName() != QLatin1StringView("tool-results");
        },
        [this, &seen, since](const QFileInfo &entry) {
            rest();
            if (entry.suffix() == QLatin1StringView("jsonl")) {
                seen.insert(entry.filePath());
                readFile(entry.filePath(), since);
            }
        });
    // Only the marks of vanished files go; the tokens they gave stay in m_minutes until they age
    // out.
    m_marks.removeIf([&seen](const auto &mark) { return !seen.contains(mark.key()); });
}

void AIUsageClaudeCounter::readFile(const QString &path, double since)
{
    const std::optional<AIUsageFileFacts> facts = AIUsageForeignFile::facts(path);
    // A file last changed before the window began is taken to hold no reply inside it, and its
    // mark is left as it was.
    if (!facts || !facts->regular || facts->modified.unixSeconds() < since)
        return;
    const qint64 size = facts->size;
    Mark mark = m_marks.value(path, Mark{.created = facts->created, .inode = facts->inode});
    if (mark.modified == facts->modified && mark.size == static_cast<quint64>(size))
        return;
    qint64 start = 0;
    // The same creation time and inode, with a size not below the offset, are taken to mean the
    // file has only been added to. With offset 4000 and size 4600, reading resumes at 4000.
    if (mark.created == facts->created && mark.inode == facts->inode && static_cast<quint64>(size) >= mark.offset) {
        start = static_cast<qint64>(mark.offset);
    } else {
        // Replaced or shrunk: read again from the start; what the old file gave stays counted.
        mark = Mark{.created = facts->created, .inode = facts->inode};
    }
    // A search pays only on a read from the start of a large file created before the window began.
    // The hour taken off `since` leaves room for lines slightly out of time order.
    if (start == 0 && m_seeksOldParts && size >= seekingSize && since > facts->created.unixSeconds()) {
        start = seekStart(path, size, since - 3600);
        mark.offset = static_cast<quint64>(start);
    }

    const FileDescriptor fd = AIUsageForeignFile::open(path);
    if (fd.valid()) {
        ++m_statistics.filesOpened;
        // take does not count replies dated more than three seconds before the file was created: a
        // file made at 1000 s has its floor at 997.
        const double creationFloor = mark.created.unixSeconds() - 3.0;
        mark.offset = AIUsageCounting::readLines(
            fd.get(), static_cast<quint64>(start), buffer(), chunkSize, longestLine,
            [&](const char *line, qint64 length) {
                if (const std::optional<Reply> reply = parseLine(line, length))
                    take(*reply, mark, since, creationFloor);
            },
            [this] { rest(); }, m_statistics.bytesRead);
    }
    // Size and time come from the facts taken before the read, so whatever is appended meanwhile
    // makes the next comparison differ and is picked up then.
    mark.size = static_cast<quint64>(size);
    mark.modified = facts->modified;
    m_marks.insert(path, mark);
}

void AIUsageClaudeCounter::take(const Reply &reply, Mark &mark, double since, double creationFloor)
{
    // A reply can stand on several lines in a row with a growing total, so only the growth is
    // added: totals of 100, 100 and 250 add 100, 0 and 150. The growth goes to the minute of the
    // reply's first line, and only if that line was counted.
    if (mark.lastKey == reply.key) {
        if (reply.tokens <= mark.lastTokens)
            return;
        const qint64 growth = reply.tokens - mark.lastTokens;
        mark.lastTokens = reply.tokens;
        if (mark.lastCounted)
            AIUsageCounting::addTokens(m_minutes, mark.lastMinute, growth);
        return;
    }
    mark.lastKey = reply.key;
    mark.lastTokens = reply.tokens;
    mark.lastMinute = AIUsageCounting::minuteOf(reply.time);
    // The key is already stored, so further lines of this reply are recognised and stay uncounted
    // too.
    if (reply.time < creationFloor) {
        mark.lastCounted = false;
        return;
    }
    mark.lastCounted = reply.time >= since;
    if (mark.lastCounted)
        AIUsageCounting::addTokens(m_minutes, mark.lastMinute, reply.tokens);
}

qint64 AIUsageClaudeCounter::seekStart(const QString &path, qint64 size, double before)
{
    const FileDescriptor fd = AIUsageForeignFile::open(path);
    if (!fd.valid())
        return 0;
    char *chunk = buffer();
    qint64 low = 0;
    qint64 high = size;
    // Throughout, `low` is 0 or the start of a line dated earlier than `before`. In a file that
    // runs in time order, starting there passes over only older lines.
    while (high - low > seekingWindow) {
        const qint64 middle = low + (high - low) / 2;
        const qint64 read = AIUsageForeignFile::readAt(fd.get(), chunk, chunkSize, middle);
        ++m_statistics.seekReads;
        // A failed or empty read lowers `high`, so the loop still ends and the result leans toward
        // reading more.
        if (read <= 0) {
            high = middle;
            continue;
        }
        m_statistics.bytesRead += read;
        AIUsageForeignFile::forget(fd.get(), middle, read);
        std::optional<double> time;
        qint64 lineStart = 0;
        // The middle usually falls inside a line, so the bytes up to the first line feed are
        // dropped. After that only lines whose own feed is in the chunk are examined.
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
        // lineStart counts from the chunk's start: middle 5000 and lineStart 120 give a `low` of
        // 5120. Without a readable time `high` comes down, so doubt never skips anything.
        if (time && *time < before)
            low = middle + lineStart;
        else
            high = middle;
    }
    return low;
}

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
            // Figures of 10, 20, 300 and 0 give 330. The addition saturates, so absurdly large
            // figures cannot overflow the total.
            total = AIUsageCounting::saturatingAdd(total, AIUsageCounting::readDigitsAndSkip(scanner));
        } else if (!scanner.skipValue()) {
            return std::nullopt;
        }
        if (!scanner.nextElement())
            return total;
    }
}

std::optional<AIUsageClaudeCounter::Reply> AIUsageClaudeCounter::parseLine(const char *bytes, qint64 count)
{
    // A line without roleNeedle near its start is dropped before the slower scan.
    if (!bytes || count <= 0 || !find(bytes, std::min(count, quickTestLength), roleNeedle))
        return std::nullopt;
    AIUsageJSONScanner scanner(bytes, count);
    if (!scanner.beginObject())
        return std::nullopt;
    bool assistant = false;
    std::optional<double> time;
    // The request's id is kept as its text at once: kept as an optional range, GCC's optimiser
    // could not follow that the range is set whenever it is read, and warned.
    std::optional<std::string_view> requestId;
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
            // Another type ends the line at once, even if its message has already been read, as
            // members may come in any order.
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
            // A repeated member replaces the earlier one, and one that is not a string leaves
            // none.
            requestId.reset();
            if (!scanner.atEnd()) {
                if (next() == '"') {
                    if (const std::optional<Range> id = scanner.readString())
                        requestId = scanner.text(*id);
                } else {
                    scanner.skipValue();
                }
            }
        } else {
            if (scanner.atEnd() || !scanner.skipValue())
                return std::nullopt;
        }
        if (!assistant) {
            if (scanner.atEnd())
                return std::nullopt;
        } else if (time && requestId && messageId && usage) {
            // With everything known, the rest of the line is not scanned. requestId matters only
            // for this early stop: a line without one is read to its end and still gives a reply,
            // keyed with no request id.
            break;
        }
        if (!scanner.nextElement())
            break;
    }
    if (!assistant || !time || !messageId || !usage)
        return std::nullopt;
    return Reply{AIUsageCounting::keyOf(scanner.text(*messageId), requestId), *usage, *time};
}

} // namespace kit
