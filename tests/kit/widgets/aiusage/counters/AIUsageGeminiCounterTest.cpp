/*
 * Checks a counter that sums the tokens of chat replies stored as JSON lines or as whole JSON
 * documents. Small builders make the replies, and a rig writes them below the counter's root and
 * reads back the week's figure at a fixed time. A table covers the token object by itself. The
 * other tests go through files, where a reply's id decides whether it adds an entry or replaces
 * one, so the ids in the test data matter as much as the token numbers.
 */
#include "kit/widgets/aiusage/counters/AIUsageGeminiCounter.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"
#include "tests/kit/widgets/aiusage/UsageHomeTree.h"

#include <gtest/gtest.h>

namespace {

using kit::AIUsageGeminiCounter;

QByteArray reply(const char *id, const char *time, const QByteArray &tokens, const char *type = "gemini")
{
    return R"({"id":")" + QByteArray(id) + R"(","type":")" + QByteArray(type) + R"(","timestamp":")" + QByteArray(time)
        + R"(","content":"hello","tokens":)" + tokens + "}";
}

// There is no total here, so the count comes from the parts and equals `tokens`.
QByteArray output(qint64 tokens)
{
    return R"({"input":0,"output":)" + QByteArray::number(tokens) + "}";
}

struct TokensRow {
    const char *name;
    const char *tokens;
    std::optional<qint64> counted;
};

// A total above 0 is taken as it stands, so 20 wins over 10 + 5. With a total of 0 the parts are
// summed to 15, and the cached 99 is left out. An empty object gives nothing, while parts that are
// present but unusable give 0.
const TokensRow tokensRows[] = {
    {"total_zero_takes_the_parts", R"({"total":0,"input":10,"output":5,"cached":99})", 15},
    {"total_wins", R"({"total":20,"input":10,"output":5})", 20},
    {"fraction_cut", R"({"output":12.7})", 12},
    {"negative_and_text", R"({"output":-5,"input":"5"})", 0},
    {"all_parts", R"({"input":1,"output":2,"thoughts":3,"tool":4})", 10},
    {"empty", "{}", std::nullopt},
    {"not_an_object", "[1]", std::nullopt},
    {"cut_off", R"({"input":1,)", std::nullopt},
};

class AIUsageGeminiCounterTokens : public testing::TestWithParam<TokensRow> {};

struct GeminiRig {
    UsageHomeTree tree;
    bool made = QDir().mkpath(tree.path(QStringLiteral(".gemini/tmp")));
    AIUsageGeminiCounter counter{tree.path(QStringLiteral(".gemini/tmp"))};
    kit::Date now = utc(2030, 1, 7, 12);

    GeminiRig()
    {
        counter.setCalendar(pinnedCalendar("en_GB", "UTC"));
        counter.setPaces(false);
    }

    // The default time is 11:50 on the rig's day, ten minutes before `now`. Without it the file
    // would carry the real clock's time and could fall outside the counted window.
    QString write(const QString &relative, const QByteArray &bytes, double modified = 1894017000)
    {
        const QString path = counter.root() + u'/' + relative;
        testenv::writeFile(path, bytes);
        UsageHomeTree::setModified(path, modified);
        return path;
    }

    qint64 count(const std::optional<QSet<QString>> &changed = std::nullopt) { return counter.count(changed, now).week; }
};

} // namespace

TEST_P(AIUsageGeminiCounterTokens, ReadsTheTokens)
{
    // The scanner is given a bare pointer and a length, so the bytes are held in a local variable
    // while it reads.
    const QByteArray text(GetParam().tokens);
    kit::AIUsageJSONScanner scanner(text.constData(), text.size());
    EXPECT_EQ(AIUsageGeminiCounter::readTokens(scanner), GetParam().counted);
}

INSTANTIATE_TEST_SUITE_P(Table, AIUsageGeminiCounterTokens, testing::ValuesIn(tokensRows),
                         [](const auto &row) { return std::string(row.param.name); });

// A JSON-lines chat is read on from its last complete line; a half-written line waits for its
// line feed, and a replaced or cut file is read again without counting a reply twice.
TEST(AIUsageGeminiCounter, FollowsAJsonLinesChat)
{
    GeminiRig rig;
    const QString path = rig.write(QStringLiteral("p1/chats/session.jsonl"),
                                   reply("a", "2030-01-07T10:00:00Z", output(10)) + '\n'
                                       + reply("b", "2030-01-07T10:01:00Z", output(20)) + '\n');
    EXPECT_EQ(rig.count(), 30);

    const QByteArray third = reply("c", "2030-01-07T10:02:00Z", output(5));
    // The first 20 bytes end inside the JSON and have no line feed, so the figure stays 30. Once
    // the rest arrives the whole line counts, 30 + 5 = 35, and the mark moves to the end of the
    // file.
    UsageHomeTree::append(path, third.left(20));
    UsageHomeTree::setModified(path, 1894017100);
    EXPECT_EQ(rig.count(QSet<QString>{path}), 30);
    UsageHomeTree::append(path, third.mid(20) + '\n');
    UsageHomeTree::setModified(path, 1894017200);
    EXPECT_EQ(rig.count(QSet<QString>{path}), 35);
    EXPECT_EQ(rig.counter.marks().value(path).offset, static_cast<quint64>(QFileInfo(path).size()));

    // The new file holds reply a alone, now with 11 tokens. It replaces the 10 counted before,
    // while b and c stay although the file no longer has them: 11 + 20 + 5 = 36.
    const QString other = rig.write(QStringLiteral("p1/chats/new.tmp"), reply("a", "2030-01-07T10:00:00Z", output(11)) + '\n');
    ASSERT_EQ(::rename(other.toUtf8().constData(), path.toUtf8().constData()), 0);
    EXPECT_EQ(rig.count(QSet<QString>{path}), 36);
}

// A whole chat document is read again when it changes; its replies replace their entries, so
// one more reply adds only its own tokens. Replies of other types, without tokens or before the
// horizon add nothing, and "$set" lines carry messages too.
TEST(AIUsageGeminiCounter, ReadsDocumentsAndSetLines)
{
    GeminiRig rig;
    // The same bytes go into both versions of the document. Reply a therefore keeps its id and its
    // 10 tokens, and the second version adds just b's 7, passing over the string and the empty
    // object beside it.
    const QByteArray first = reply("a", "2030-01-07T10:00:00Z", output(10));
    const QString document = rig.write(QStringLiteral("p1/chats/chat.json"), R"({"sessionId":"s","messages":[)" + first
                                                                                  + "," + reply("u", "2030-01-07T10:00:00Z", output(99), "user")
                                                                                  + "," + reply("o", "2030-01-06T10:00:00Z", output(99)) + "]}");
    EXPECT_EQ(rig.count(), 10);
    rig.write(QStringLiteral("p1/chats/chat.json"),
              R"({"messages":[)" + first + "," + reply("b", "2030-01-07T10:05:00Z", output(7)) + R"(,"x",{}]})", 1894017100);
    EXPECT_EQ(rig.count(QSet<QString>{document}), 17);

    // Of these replies s1 alone adds tokens: s2 has a total of 0 and no parts, and n has no tokens
    // at all. The full count keeps the 17 from the document and reaches 117.
    rig.write(QStringLiteral("p2/chats/set.jsonl"),
              R"({"$set":{"title":"t","messages":[)" + reply("s1", "2030-01-07T11:00:00Z", output(100)) + ","
                  + reply("s2", "2030-01-07T11:00:00Z", R"({"total":0})") + "]}}\n"
                  + R"({"id":"n","type":"gemini","timestamp":"2030-01-07T11:00:00Z","note":"no token count"})" + '\n');
    EXPECT_EQ(rig.count(), 117);
}

// Files last changed before the horizon, outside a chats folder or hidden are not opened, and
// a line longer than 16 MiB is skipped while the lines after it count.
TEST(AIUsageGeminiCounter, OpensOnlyChatsInTheWindow)
{
    GeminiRig rig;
    const QByteArray line = reply("a", "2030-01-07T10:00:00Z", output(10)) + '\n';
    // The time is that of the Friday before, so this file is passed over although its folder is
    // right. Any of these three files would add reply a's 10 tokens if it were read.
    rig.write(QStringLiteral("p1/chats/old.jsonl"), line, 1893800000);
    rig.write(QStringLiteral("p1/logs.jsonl"), line);
    rig.write(QStringLiteral("p1/.chats/x/chats/hidden.jsonl"), line);
    QByteArray huge = reply("h", "2030-01-07T10:00:00Z", output(1000));
    // The padding of 17 MiB takes the line over the limit. It goes in front of the tokens key,
    // with its own comma, so the line remains valid JSON and its length is the one reason its 1000
    // tokens are missing from the 3.
    huge.insert(huge.indexOf(R"("tokens")"), QByteArray(R"("pad":")" + QByteArray(17 << 20, 'x') + R"(",)"));
    rig.write(QStringLiteral("p2/chats/long.jsonl"), huge + '\n' + reply("b", "2030-01-07T10:00:00Z", output(3)) + '\n');
    EXPECT_EQ(rig.count(), 3);
    EXPECT_EQ(rig.counter.statistics().filesOpened, 1);
}
