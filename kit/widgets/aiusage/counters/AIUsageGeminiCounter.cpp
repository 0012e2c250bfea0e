/*
 * Gathers replies with their token counts from chat files and sums them per minute. `count` sends
 * changed files, or all those met on a full walk, to `readFile`, which uses the file's mark to
 * decide whether to read it and from where. Line files go through `readLines` to `readRecordLine`,
 * whole documents through `readDocument` to `readMessages`; both fill a `Message` and end in
 * `record`, the one place that adds to `m_replies`. Marks and replies belong together: `reset`
 * clears both, since a mark without its replies would keep unchanged files from being read again.
 */
#include "kit/widgets/aiusage/counters/AIUsageGeminiCounter.h"

#include "kit/widgets/aiusage/files/AIUsageCounting.h"
#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include <QFileInfo>

#include <cstring>
#include <memory>

namespace kit {

namespace {

using Range = AIUsageJSONScanner::Range;

bool isString(const AIUsageJSONScanner &scanner)
{
    return !scanner.atEnd() && scanner.bytes()[scanner.position()] == '"';
}

bool isObject(const AIUsageJSONScanner &scanner)
{
    return !scanner.atEnd() && scanner.bytes()[scanner.position()] == '{';
}

} // namespace

// One message while it is read.
struct AIUsageGeminiCounter::Message {
    bool isGemini = false;
    // A range into the scanner's bytes, not a copy, so it has meaning only with the scanner that
    // read it and while those bytes live.
    std::optional<Range> id;
    std::optional<double> timestamp;
    std::optional<qint64> tokens;

    // Reads the value of one member; false when the value cannot be stepped over.
    bool readMember(AIUsageJSONScanner &scanner, std::string_view name)
    {
        if (name == "id") {
            id = scanner.readStringValue();
        } else if (name == "tokens") {
            tokens = readTokens(scanner);
        } else if (name == "type" || name == "timestamp") {
            scanner.skipWhitespace();
            // A type or time that is not a string is stepped over and leaves its field unset.
            // Reading goes on, and `record` turns the message away at the end.
            if (!isString(scanner)) {
                scanner.skipValue();
                return true;
            }
            const std::optional<Range> text = scanner.readString();
            if (!text)
                return true;
            if (name == "type")
                isGemini = scanner.text(*text) == "gemini";
            else
                timestamp = AIUsageValue::timestamp(scanner.bytes() + text->start, text->size());
        } else {
            return scanner.skipValue();
        }
        return true;
    }

    // Reads the members of an object whose brace has been consumed; false when a member could
    // not be read, and the object must be abandoned.
    bool readObject(AIUsageJSONScanner &scanner)
    {
        for (;;) {
            const std::optional<Range> name = scanner.readKey();
            if (!name || !readMember(scanner, scanner.text(*name)))
                return false;
            if (!scanner.nextElement())
                return true;
        }
    }
};

AIUsageGeminiCounter::AIUsageGeminiCounter(const QString &root, AIUsagePaceClock &paceClock)
    : m_root(AIUsageCounting::resolvedPath(root)), m_paceClock(paceClock)
{
}

bool AIUsageGeminiCounter::matters(const QString &path) const
{
    return path.contains(QLatin1StringView("/chats/"))
        && (path.endsWith(QLatin1StringView(".jsonl")) || path.endsWith(QLatin1StringView(".json")));
}

// Called between files and handed to the line reader, so a long count can be slowed down along the
// way. It does nothing when pacing is off, as `m_pace` is then empty.
void AIUsageGeminiCounter::rest() const
{
    if (m_pace)
        m_pace->throttle();
}

AIUsageTokenUse AIUsageGeminiCounter::count(const std::optional<QSet<QString>> &changed, Date now)
{
    if (m_paces)
        m_pace = AIUsagePace::start(AIUsagePace::standardShare, m_paceClock);
    const AIUsageCounting::Horizon window = AIUsageCounting::Horizon::at(now, m_calendar);
    const double since = window.since;
    if (!AIUsageCounting::readChanged(
            changed, m_hasCounted, [this](const QString &path) { return matters(path); },
            [this, since](const QString &path) { readFile(path, since); })) {
        QSet<QString> seen;
        AIUsageCounting::walk(
            m_root,
            [this](const QFileInfo &) {
                rest();
                return true;
            },
            [this, &seen, since](const QFileInfo &entry) {
                rest();
                if (matters(entry.filePath())) {
                    seen.insert(entry.filePath());
                    readFile(entry.filePath(), since);
                }
            });
        // Only a full walk can tell which files are gone, so marks are cleared out here and not
        // after reading a set of changes. Replies already taken from such files are not removed
        // with them.
        m_marks.removeIf([&seen](const auto &mark) { return !seen.contains(mark.key()); });
    }
    m_hasCounted = true;
    const AIUsageTokenUse use =
        window.use(m_replies.minutes(AIUsageCounting::minuteOf(since)));
    // The pace covers a single count; the next one starts its own.
    m_pace.reset();
    return use;
}

void AIUsageGeminiCounter::reset()
{
    m_marks.clear();
    m_replies.replies.clear();
    m_hasCounted = false;
}

void AIUsageGeminiCounter::readFile(const QString &path, double since)
{
    // Taken before the file is read. If the file grows meanwhile, the mark holds the older size
    // and time, so the next count sees a difference and reads on.
    const std::optional<AIUsageFileFacts> facts = AIUsageForeignFile::facts(path);
    // A file last changed before the window is passed over without touching its mark, as it should
    // hold no reply from within the window.
    if (!facts || !facts->regular || facts->modified.unixSeconds() < since)
        return;
    Mark mark = m_marks.value(path, Mark{.created = facts->created, .inode = facts->inode});
    // A fresh mark has no `modified`, so a file not seen before never matches here and is read.
    if (mark.modified == facts->modified && mark.size == static_cast<quint64>(facts->size))
        return;
    if (path.endsWith(QLatin1StringView(".jsonl"))) {
        quint64 start = mark.offset;
        // With an offset of 3900, a file grown to 5000 bytes is read on from 3900, while one now
        // 3000 bytes long starts again at 0. A new inode or creation time also means a new start,
        // even when the file is longer than before.
        if (mark.created != facts->created || mark.inode != facts->inode || static_cast<quint64>(facts->size) < mark.offset) {
            // Replaced or cut shorter: read again from the start; its replies replace their entries.
            mark = Mark{.created = facts->created, .inode = facts->inode};
            start = 0;
        }
        const FileDescriptor fd = AIUsageForeignFile::open(path);
        // When the file cannot be opened the offset stays where reading would have begun, so no
        // lines are skipped later.
        mark.offset = fd.valid() ? readLines(fd.get(), start, since) : start;
    } else if (const std::optional<QByteArray> bytes = AIUsageForeignFile::readWhole(path, largestDocument)) {
        ++m_statistics.filesOpened;
        m_statistics.bytesRead += bytes->size();
        readDocument(*bytes, since);
    }
    // Also when the file could not be read, so it is tried again only once it changes.
    mark.size = static_cast<quint64>(facts->size);
    mark.modified = facts->modified;
    m_marks.insert(path, mark);
}

quint64 AIUsageGeminiCounter::readLines(int fd, quint64 start, double since)
{
    ++m_statistics.filesOpened;
    // One buffer of `chunkSize`, 1 MiB, serves the whole file; it is on the heap as it is too
    // large to put on a thread's stack.
    const auto chunk = std::make_unique<char[]>(static_cast<size_t>(chunkSize));
    return AIUsageCounting::readLines(
        fd, start, chunk.get(), chunkSize, longestLine,
        [this, since](const char *line, qint64 length) {
            // Only a line naming tokens can hold a reply worth parsing.
            if (length >= static_cast<qint64>(tokensNeedle.size())
                && ::memmem(line, static_cast<size_t>(length), tokensNeedle.data(), tokensNeedle.size()))
                readRecordLine(line, length, since);
        },
        [this] { rest(); }, m_statistics.bytesRead);
}

// Finds the top-level "messages" and steps over all other members. Replies recorded before a
// malformed spot are kept, as each is stored as soon as it has been read.
void AIUsageGeminiCounter::readDocument(QByteArrayView bytes, double since)
{
    AIUsageJSONScanner scanner(bytes.data(), bytes.size());
    if (!scanner.beginObject())
        return;
    for (;;) {
        const std::optional<Range> name = scanner.readKey();
        if (!name)
            return;
        if (scanner.text(*name) == "messages")
            readMessages(scanner, since);
        else if (!scanner.skipValue())
            return;
        if (!scanner.nextElement())
            return;
    }
}

void AIUsageGeminiCounter::readMessages(AIUsageJSONScanner &scanner, double since)
{
    if (!scanner.beginArray())
        return;
    for (;;) {
        scanner.skipWhitespace();
        if (scanner.atEnd())
            return;
        // Entries that are not objects are stepped over, so one stray value does not end the list.
        if (!isObject(scanner)) {
            scanner.skipValue();
        } else if (scanner.beginObject()) {
            Message message;
            if (!message.readObject(scanner))
                return;
            record(scanner, message, since);
        }
        if (!scanner.nextElement())
            return;
    }
}

// Handles two shapes of line: one that is itself a message, with its members at the top level, and
// one whose "$set" object carries a "messages" array. Messages inside "$set" are recorded at once,
// the line's own message only when its last member has been read.
void AIUsageGeminiCounter::readRecordLine(const char *bytes, qint64 count, double since)
{
    AIUsageJSONScanner scanner(bytes, count);
    scanner.skipWhitespace();
    if (!isObject(scanner) || !scanner.beginObject())
        return;
    // Collects the line's own members. For a line holding just "$set" it stays without id, time
    // and tokens, and `record` ignores it.
    Message line;
    for (;;) {
        const std::optional<Range> name = scanner.readKey();
        if (!name)
            return;
        if (scanner.text(*name) == "$set") {
            scanner.skipWhitespace();
            if (!isObject(scanner)) {
                scanner.skipValue();
            } else if (scanner.beginObject()) {
                for (;;) {
                    const std::optional<Range> member = scanner.readKey();
                    if (!member)
                        return;
                    if (scanner.text(*member) != "messages") {
                        scanner.skipValue();
                    } else if (scanner.beginArray()) {
                        for (;;) {
                            scanner.skipWhitespace();
                            if (!isObject(scanner)) {
                                scanner.skipValue();
                            } else if (scanner.beginObject()) {
                                Message message;
                                // A message that cannot be read ends the list here.
                                if (!message.readObject(scanner))
                                    break;
                                record(scanner, message, since);
                            }
                            if (!scanner.nextElement())
                                break;
                        }
                    }
                    if (!scanner.nextElement())
                        break;
                }
            }
        } else if (!line.readMember(scanner, scanner.text(*name))) {
            // The line's own message is dropped when one of its members cannot be stepped over;
            // messages already recorded from "$set" stay.
            return;
        }
        if (!scanner.nextElement()) {
            record(scanner, line, since);
            return;
        }
    }
}

// Members may come in any order, so the message is judged only here, once complete. `scanner` must
// be the one that read it, as the id is looked up in its bytes. An id met first with 120 tokens
// and later with 300 counts as 300, not 420.
void AIUsageGeminiCounter::record(const AIUsageJSONScanner &scanner, const Message &message, double since)
{
    if (!message.isGemini || !message.id || !message.timestamp || !message.tokens || *message.tokens <= 0
        || *message.timestamp < since)
        return;
    m_replies.replies.insert(AIUsageCounting::keyOf(scanner.text(*message.id)),
                             {AIUsageCounting::minuteOf(*message.timestamp), *message.tokens});
}

std::optional<qint64> AIUsageGeminiCounter::readTokens(AIUsageJSONScanner &scanner)
{
    if (!scanner.beginObject())
        return std::nullopt;
    qint64 sum = 0;
    qint64 total = 0;
    for (;;) {
        const std::optional<Range> name = scanner.readKey();
        if (!name)
            return std::nullopt;
        const std::string_view key = scanner.text(*name);
        if (key == "input" || key == "output" || key == "thoughts" || key == "tool")
            sum = AIUsageCounting::saturatingAdd(sum, AIUsageCounting::readDigitsAndSkip(scanner));
        else if (key == "total")
            total = AIUsageCounting::readDigitsAndSkip(scanner);
        else if (!scanner.skipValue())
            return std::nullopt;
        // With input 100, output 20 and thoughts 30 the result is 150, but a total of 170 beside
        // them gives 170. The parts are summed anyway, as the total may come last or not at all.
        if (!scanner.nextElement())
            return total > 0 ? total : sum;
    }
}

} // namespace kit
