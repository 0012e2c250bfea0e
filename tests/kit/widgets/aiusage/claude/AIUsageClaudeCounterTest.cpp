#include "kit/widgets/aiusage/claude/AIUsageClaudeCounter.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"
#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using kit::AIUsageClaudeCounter;

std::optional<AIUsageClaudeCounter::Reply> parse(const QByteArray &line)
{
    return AIUsageClaudeCounter::parseLine(line.constData(), line.size());
}

// A reply line as Claude writes it; `usage` is the text of the usage object.
QByteArray replyLine(const char *id, const char *request, const char *time, const QByteArray &usage)
{
    QByteArray line = R"({"type":"assistant","timestamp":")" + QByteArray(time) + R"(",)";
    if (request)
        line += R"("requestId":")" + QByteArray(request) + R"(",)";
    line += R"("message":{"id":")" + QByteArray(id) + R"(","role":"assistant","usage":)" + usage + "}}";
    return line;
}

QByteArray tokens(qint64 output)
{
    return R"({"input_tokens":0,"output_tokens":)" + QByteArray::number(output) + "}";
}

struct LineRow {
    const char *name;
    QByteArray line;
    std::optional<qint64> tokens;
};

const QByteArray usage1033 = R"({"input_tokens":3,"output_tokens":10,"server":{"a":{"b":[1]}},)"
                             R"("cache_read_input_tokens":1000,"cache_creation_input_tokens":20})";

const LineRow lineRows[] = {
    {"reply", replyLine("m1", "r1", "2025-06-01T12:30:45.123Z", usage1033), 1033},
    {"no_request_id", replyLine("m1", nullptr, "2025-06-01T12:30:45Z", usage1033), 1033},
    {"offset_timestamp", replyLine("m1", "r1", "2025-06-01T14:30:45+02:00", tokens(5)), 5},
    {"unparsable_timestamp", replyLine("m1", "r1", "yesterday", tokens(5)), std::nullopt},
    {"negative_value", replyLine("m1", "r1", "2025-06-01T12:30:45Z", R"({"output_tokens":-5})"), 0},
    {"text_value", replyLine("m1", "r1", "2025-06-01T12:30:45Z", R"({"output_tokens":"5"})"), 0},
    {"null_value", replyLine("m1", "r1", "2025-06-01T12:30:45Z", R"({"output_tokens":null})"), 0},
    {"fraction_value", replyLine("m1", "r1", "2025-06-01T12:30:45Z", R"({"output_tokens":2.9})"), 2},
    {"repeated_key_adds_twice", replyLine("m1", "r1", "2025-06-01T12:30:45Z", R"({"output_tokens":2,"output_tokens":3})"), 5},
    {"digits_past_64_bits_saturate",
     replyLine("m1", "r1", "2025-06-01T12:30:45Z", R"({"output_tokens":99999999999999999999999,"input_tokens":9})"),
     std::numeric_limits<qint64>::max()},
    {"wrong_type", QByteArray(replyLine("m1", "r1", "2025-06-01T12:30:45Z", tokens(5))).replace(R"("type":"assistant")", R"("type":"user")"),
     std::nullopt},
    {"no_type", QByteArray(replyLine("m1", "r1", "2025-06-01T12:30:45Z", tokens(5))).replace(R"("type":"assistant",)", ""),
     std::nullopt},
    {"role_after_the_quick_test",
     R"({"type":"assistant","pad":")" + QByteArray(5000, 'x') + R"(","timestamp":"2025-06-01T12:30:45Z","message":{"id":"m","role":"assistant","usage":{"output_tokens":1}}})",
     std::nullopt},
    {"break_after_every_field", replyLine("m1", "r1", "2025-06-01T12:30:45Z", tokens(7)).chopped(1) + R"(,"broken":[)", 7},
    {"break_after_every_field_but_the_request",
     replyLine("m1", nullptr, "2025-06-01T12:30:45Z", tokens(7)).chopped(1) + R"(,"broken":[)", std::nullopt},
    {"break_before_the_usage",
     R"({"type":"assistant","requestId":"r","timestamp":"2025-06-01T12:30:45Z","message":{"id":"m","role":"assistant","x":[,"usage":{"output_tokens":1}}})",
     std::nullopt},
    {"whitespace_only", "   ", std::nullopt},
    {"empty", "", std::nullopt},
};

class AIUsageClaudeCounterLines : public testing::TestWithParam<LineRow> {};

// A counter over a projects folder of the test's own, counting in British weeks at a fixed time.
struct CounterRig {
    UsageHomeTree tree;
    bool made = QDir().mkpath(tree.path(QStringLiteral(".claude/projects")));
    AIUsageClaudeCounter counter{tree.path(QStringLiteral(".claude/projects"))};
    // The projects folder with its links resolved, as the counter names its files.
    QString folder = counter.folder();
    // Monday 2030-01-07 12:00 UTC: the horizon is the week's start, 2030-01-07 00:00.
    kit::Date now = utc(2030, 1, 7, 12);

    // Files are last changed at 2030-01-07 11:50 unless a test says otherwise.
    QString write(const QString &relative, const QByteArray &bytes, double modified = 1894017000)
    {
        const QString path = folder + u'/' + relative;
        testenv::writeFile(path, bytes);
        UsageHomeTree::setModified(path, modified);
        return path;
    }

    kit::AIUsageTokenUse count(const std::optional<QSet<QString>> &changed = std::nullopt)
    {
        return counter.count(changed, now);
    }
};

} // namespace

TEST_P(AIUsageClaudeCounterLines, ParsesReplies)
{
    const LineRow &row = GetParam();
    const std::optional<AIUsageClaudeCounter::Reply> reply = parse(row.line);
    ASSERT_EQ(reply.has_value(), row.tokens.has_value());
    if (reply) {
        EXPECT_EQ(reply->tokens, *row.tokens);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AIUsageClaudeCounterLines, testing::ValuesIn(lineRows),
                         [](const auto &row) { return std::string(row.param.name); });

// Keys follow the message and request ids; times are read in UTC whatever the offset.
TEST(AIUsageClaudeCounter, KeysAndTimesOfReplies)
{
    const auto a = parse(replyLine("m1", "r1", "2025-06-01T12:30:45.5Z", tokens(1)));
    const auto again = parse(replyLine("m1", "r1", "2025-06-01T14:30:45.5+02:00", tokens(9)));
    const auto otherRequest = parse(replyLine("m1", "r2", "2025-06-01T12:30:45Z", tokens(1)));
    ASSERT_TRUE(a && again && otherRequest);
    EXPECT_EQ(a->key, again->key);
    EXPECT_NE(a->key, otherRequest->key);
    EXPECT_DOUBLE_EQ(a->time, 1748781045.5);
    EXPECT_DOUBLE_EQ(again->time, 1748781045.5);
}

// One reply written on three lines as it grows counts its final total once, at its first minute.
TEST(AIUsageClaudeCounter, CountsAGrowingReplyOnce)
{
    CounterRig rig;
    rig.counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
    rig.write(QStringLiteral("p/a.jsonl"), replyLine("m", "r", "2030-01-07T10:00:05Z", tokens(100)) + '\n'
                                               + replyLine("m", "r", "2030-01-07T10:03:00Z", tokens(100)) + '\n'
                                               + replyLine("m", "r", "2030-01-07T10:04:00Z", tokens(250)) + '\n');
    const kit::AIUsageTokenUse use = rig.count();
    EXPECT_EQ(use.week, 250);
    EXPECT_EQ(rig.counter.minutes(), (kit::AIUsageTokenUse::MinuteTable{{31566840, 250}}));
}

// After the first count only what was appended is read; an unchanged file is not opened, a
// line without its line feed waits, and a changed set before the first count is ignored.
TEST(AIUsageClaudeCounter, ReadsOnlyWhatWasAppended)
{
    CounterRig rig;
    rig.counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
    const QString path = rig.write(QStringLiteral("p/a.jsonl"), replyLine("m1", "r", "2030-01-07T10:00:00Z", tokens(10)) + '\n');
    rig.write(QStringLiteral("p/b.jsonl"), replyLine("m2", "r", "2030-01-07T10:00:00Z", tokens(1)) + '\n');
    EXPECT_EQ(rig.count(QSet<QString>{path}).week, 11);
    EXPECT_EQ(rig.counter.statistics().filesOpened, 2);

    EXPECT_EQ(rig.count().week, 11);
    EXPECT_EQ(rig.counter.statistics().filesOpened, 2);

    const QByteArray line = replyLine("m3", "r", "2030-01-07T11:00:00Z", tokens(5));
    UsageHomeTree::append(path, line);
    UsageHomeTree::setModified(path, 1894017100);
    const qint64 readBefore = rig.counter.statistics().bytesRead;
    EXPECT_EQ(rig.count(QSet<QString>{path}).week, 11);
    EXPECT_EQ(rig.counter.statistics().filesOpened, 3);
    EXPECT_EQ(rig.counter.statistics().bytesRead - readBefore, line.size());

    UsageHomeTree::append(path, "\n");
    UsageHomeTree::setModified(path, 1894017200);
    EXPECT_EQ(rig.count(QSet<QString>{path, path + QStringLiteral(".txt")}).week, 16);
    EXPECT_EQ(rig.counter.statistics().filesOpened, 4);
    EXPECT_EQ(rig.counter.marks().value(path).offset, static_cast<quint64>(QFileInfo(path).size()));
}

// A file replaced under its name (a new inode) or cut shorter is read from its start again; the
// counts of the old content stay.
TEST(AIUsageClaudeCounter, ReadsAReplacedFileAfresh)
{
    CounterRig rig;
    rig.counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
    const QString path = rig.write(QStringLiteral("p/a.jsonl"), replyLine("m1", "r", "2030-01-07T10:00:00Z", tokens(100)) + '\n'
                                                                    + replyLine("m2", "r", "2030-01-07T10:00:00Z", tokens(1)) + '\n');
    EXPECT_EQ(rig.count().week, 101);

    const QString other = rig.write(QStringLiteral("p/new.tmp"), replyLine("m3", "r", "2030-01-07T10:01:00Z", tokens(50)) + '\n'
                                                                     + replyLine("m4", "r", "2030-01-07T10:01:00Z", tokens(2)) + '\n'
                                                                     + replyLine("m5", "r", "2030-01-07T10:01:00Z", tokens(3)) + '\n');
    ASSERT_EQ(::rename(other.toUtf8().constData(), path.toUtf8().constData()), 0);
    EXPECT_EQ(rig.count(QSet<QString>{path}).week, 156);

    QFile file(path);
    ASSERT_TRUE(file.resize(0));
    file.close();
    UsageHomeTree::append(path, replyLine("m6", "r", "2030-01-07T10:02:00Z", tokens(7)) + '\n');
    UsageHomeTree::setModified(path, 1894017300);
    EXPECT_EQ(rig.count(QSet<QString>{path}).week, 163);
}

// Files last changed before the horizon, tool results, hidden files and a FIFO named like a
// transcript are never opened; marks of files gone are dropped on a full scan.
TEST(AIUsageClaudeCounter, OpensOnlyTranscriptsInTheWindow)
{
    CounterRig rig;
    rig.counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
    const QByteArray reply = replyLine("m1", "r", "2030-01-07T10:00:00Z", tokens(10)) + '\n';
    rig.write(QStringLiteral("p/old.jsonl"), reply, 1893800000);
    rig.write(QStringLiteral("p/x/tool-results/t.jsonl"), reply);
    rig.write(QStringLiteral("p/.hidden.jsonl"), reply);
    rig.write(QStringLiteral("p/notes.json"), reply);
    ASSERT_EQ(::mkfifo((rig.folder + QStringLiteral("/p/pipe.jsonl")).toUtf8().constData(), 0600), 0);
    const QString kept = rig.write(QStringLiteral("p/new.jsonl"), reply);
    EXPECT_EQ(rig.count().week, 10);
    EXPECT_EQ(rig.counter.statistics().filesOpened, 1);
    EXPECT_EQ(rig.counter.marks().keys(), QList<QString>{kept});
    EXPECT_EQ(rig.count(QSet<QString>{rig.folder + QStringLiteral("/p/x/tool-results/t.jsonl")}).week, 10);
    EXPECT_EQ(rig.counter.statistics().filesOpened, 1);

    QFile::remove(kept);
    rig.count();
    EXPECT_TRUE(rig.counter.marks().isEmpty());
    EXPECT_EQ(rig.counter.minutes().size(), 1u);
    rig.counter.reset();
    EXPECT_TRUE(rig.counter.minutes().empty());
}

// The horizon is the week's start, or a day back early in the week: a count on a Monday
// morning reaches into Sunday, and replies before the horizon, or well before the file was
// made, are not counted even as they grow.
TEST(AIUsageClaudeCounter, CountsFromTheHorizon)
{
    CounterRig rig;
    rig.counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
    rig.now = utc(2030, 1, 8, 10);
    rig.write(QStringLiteral("p/a.jsonl"), replyLine("m1", "r", "2030-01-07T09:00:00Z", tokens(1)) + '\n'
                                               + replyLine("m2", "r", "2030-01-06T23:00:00Z", tokens(10)) + '\n'
                                               + replyLine("m2", "r", "2030-01-06T23:00:00Z", tokens(20)) + '\n'
                                               + replyLine("m3", "r", "2030-01-07T10:00:00Z", tokens(100)) + '\n');
    EXPECT_EQ(rig.count().week, 101);

    CounterRig monday;
    monday.counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
    monday.now = utc(2030, 1, 7, 10);
    monday.write(QStringLiteral("p/a.jsonl"), replyLine("m2", "r", "2030-01-06T23:00:00Z", tokens(10)) + '\n'
                                                  + replyLine("m1", "r", "2030-01-05T23:00:00Z", tokens(1)) + '\n');
    EXPECT_EQ(monday.count().week, 0);
    EXPECT_EQ(monday.counter.minutes(), (kit::AIUsageTokenUse::MinuteTable{{31566180, 10}}));
}

// A large file first met after the horizon began is entered by bisection: about log2(64 / 2)
// reads find the place, and the old part is never read.
TEST(AIUsageClaudeCounter, BisectsIntoALargeOldFile)
{
    CounterRig rig;
    rig.counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
    rig.counter.setPaces(false);
    QByteArray bytes;
    const qint64 size = qint64{64} << 20;
    bytes.reserve(size + 4096);
    const QByteArray padding(900, 'x');
    // Old lines from 2029-12-29, a week before the horizon; the last MiB from 2030-01-07 01:00.
    const auto line = [&padding](qint64 index, qint64 time) -> QByteArray {
        const QByteArray stamp = QDateTime::fromSecsSinceEpoch(time, QTimeZone::utc()).toString(Qt::ISODate).toUtf8();
        return replyLine(QByteArray::number(index).constData(), "r", stamp.constData(), tokens(1))
                   .replace(R"("message")", QByteArray(R"("pad":")" + padding + R"(","message")"))
            + '\n';
    };
    const qint64 oldLines = (size - (qint64{1} << 20)) / line(1000000, 0).size();
    qint64 index = 0;
    while (bytes.size() < size) {
        const bool recent = index >= oldLines;
        bytes += line(1000000 + index, recent ? 1893978000 + (index - oldLines) : 1893200000 + index);
        ++index;
    }
    rig.write(QStringLiteral("p/big.jsonl"), bytes);
    const kit::AIUsageTokenUse use = rig.count();
    EXPECT_EQ(use.week, index - oldLines);
    EXPECT_EQ(rig.counter.statistics().seekReads, 5);
    EXPECT_LT(rig.counter.statistics().bytesRead, qint64{12} << 20);
}

// A line of more than 16 MiB is dropped unread and the lines after it still count.
TEST(AIUsageClaudeCounter, DropsAnOverlongLine)
{
    CounterRig rig;
    rig.counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
    rig.counter.setPaces(false);
    rig.counter.setSeeksOldParts(false);
    QByteArray huge = replyLine("m1", "r", "2030-01-07T10:00:00Z", tokens(5));
    huge.insert(huge.indexOf(R"("message")"), QByteArray(R"("pad":")" + QByteArray(20 << 20, 'x') + R"(",)"));
    rig.write(QStringLiteral("p/a.jsonl"), huge + '\n' + replyLine("m2", "r", "2030-01-07T10:00:00Z", tokens(3)) + '\n');
    EXPECT_EQ(rig.count().week, 3);
}
