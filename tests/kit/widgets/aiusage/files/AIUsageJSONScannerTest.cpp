/*
 * Drives a forward-only cursor over JSON bytes and checks both what each call returns and where it
 * leaves the cursor. The first tests pin exact positions on short texts, and one steps through a
 * realistic line member by member. The last two share walk, which descends into whatever it finds,
 * and feed it broken, random and stored inputs. Between values their loops fall back on
 * nextElement, because a value call may succeed without moving.
 */
#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::string_view_literals;

using kit::AIUsageJSONScanner;

namespace {

// Reads a value the way the counters do, opening every object and array it meets, and checks
// after every step that the cursor stayed inside the bytes. Returns the steps taken.
int walk(AIUsageJSONScanner &scanner, int depth = 0)
{
    int steps = 0;
    // A position equal to the count is allowed: it is the end state, one past the last byte.
    const auto inside = [&scanner] { EXPECT_TRUE(scanner.position() >= 0 && scanner.position() <= scanner.count()); };
    scanner.skipWhitespace();
    // Below 32 levels the rest is skipped as one value instead of by recursion, so the inputs with
    // 100000 opening brackets cannot exhaust the test's own stack.
    if (scanner.atEnd() || depth > 32)
        return scanner.skipValue() ? 1 : 0;
    const char first = scanner.bytes()[scanner.position()];
    // An empty object makes beginObject return false with the cursor already behind it, so control
    // then falls through to the last branch.
    if (first == '{' && scanner.beginObject()) {
        while (scanner.readKey()) {
            inside();
            steps += 1 + walk(scanner, depth + 1);
            inside();
            if (!scanner.nextElement())
                break;
        }
    } else if (first == '[' && scanner.beginArray()) {
        // An array that opened was not closed at once, so an element is tried before the first
        // look for a comma.
        do {
            steps += 1 + walk(scanner, depth + 1);
            inside();
        } while (scanner.nextElement());
    } else {
        // The result is dropped because only the movement matters here; a value that is not a
        // string is stepped over by the same call.
        scanner.readStringValue();
        ++steps;
    }
    inside();
    return steps;
}

} // namespace

TEST(AIUsageJSONScanner, ObjectsAndArraysOpenOrAreSteppedOver)
{
    // False does not mean that nothing was read: both brackets are consumed, so a caller can go
    // straight on to nextElement.
    AIUsageJSONScanner empty("{}"sv);
    EXPECT_FALSE(empty.beginObject());
    EXPECT_EQ(empty.position(), 2);

    // Opening succeeds on the bracket alone; the missing member shows only when readKey finds no
    // key.
    AIUsageJSONScanner lone("{"sv);
    EXPECT_TRUE(lone.beginObject());
    EXPECT_EQ(lone.readKey(), std::nullopt);

    // The closing bracket is at index 4, after the leading space and two inner ones, so the cursor
    // rests at 5, before the space and comma.
    AIUsageJSONScanner spaced(" [  ] ,"sv);
    EXPECT_FALSE(spaced.beginArray());
    EXPECT_EQ(spaced.position(), 5);

    // A value of another kind is stepped over too, which leaves the cursor on the comma at index
    // 1. False therefore covers both an empty object and no object at all.
    AIUsageJSONScanner number("5,{}"sv);
    EXPECT_FALSE(number.beginObject());
    EXPECT_EQ(number.position(), 1);

    AIUsageJSONScanner oneMember(R"({"a":1})"sv);
    ASSERT_TRUE(oneMember.beginObject());
    const auto key = oneMember.readKey();
    ASSERT_TRUE(key);
    EXPECT_EQ(oneMember.text(*key), "a");
    EXPECT_TRUE(oneMember.skipValue());
    // With no comma left, nextElement returns false but still consumes the closing bracket, which
    // is why the scanner is at its end right after.
    EXPECT_FALSE(oneMember.nextElement());
    EXPECT_TRUE(oneMember.atEnd());
    EXPECT_FALSE(oneMember.nextElement());

    // The key ends at index 4 and the space is skipped, so the cursor stops at 5, on the digit
    // that stands where the colon was expected.
    AIUsageJSONScanner noColon(R"({"a" 1})"sv);
    ASSERT_TRUE(noColon.beginObject());
    EXPECT_EQ(noColon.readKey(), std::nullopt);
    EXPECT_EQ(noColon.position(), 5);
}

TEST(AIUsageJSONScanner, StringsEndAtTheFirstUnescapedQuote)
{
    // A quote closes the string after an even run of backslashes and is escaped after an odd one:
    // two end it at position 5, three carry it on to 6. The content keeps its escapes undecoded,
    // and a string that never closes gives no range and leaves the cursor at the end.
    const struct {
        const char *name;
        std::string_view text;
        std::optional<std::string_view> content;
        qint64 position;
    } rows[] = {
        {"escaped_quote", R"("a\"b")", R"(a\"b)", 6},
        {"escaped_quote_at_the_end", R"("a\"")", R"(a\")", 5},
        {"two_backslashes_end", R"("a\\" x)", R"(a\\)", 5},
        {"three_backslashes_escape", R"("\\\"" x)", R"(\\\")", 6},
        {"empty", R"("")", "", 2},
        {"unterminated", R"("abc)", std::nullopt, 4},
        {"escaped_only_quote", R"("abc\")", std::nullopt, 6},
        {"quote_alone", R"(")", std::nullopt, 1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        AIUsageJSONScanner scanner(row.text);
        const auto range = scanner.readString();
        EXPECT_EQ(range ? std::optional(scanner.text(*range)) : std::nullopt, row.content);
        EXPECT_EQ(scanner.position(), row.position);
    }
}

TEST(AIUsageJSONScanner, SkipValueCountsBracketsOutsideStrings)
{
    // Only depth is counted, not the kind of bracket, so "[}" passes as balanced. Brackets inside
    // strings do not count: in the first row the array closes at index 13, giving 14. At a comma
    // the call returns true without moving, so a loop built on skipValue alone would never end
    // there.
    const struct {
        const char *name;
        std::string_view text;
        bool skipped;
        qint64 position;
    } rows[] = {
        {"brackets_in_strings", R"([1,{"a":"]}"}] x)", true, 14},
        {"unpaired_kinds", "[}", true, 2},
        {"number_stops_at_comma", "-12.5e3,", true, 7},
        {"at_a_comma", ",1", true, 0},
        {"unbalanced", "[[1]", false, 4},
        {"unterminated_string_inside", R"({"a":"b})", false, 8},
        {"garbage_to_the_end", "truex", true, 5},
        {"nothing", "   ", false, 3},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        AIUsageJSONScanner scanner(row.text);
        EXPECT_EQ(scanner.skipValue(), row.skipped);
        EXPECT_EQ(scanner.position(), row.position);
    }
    // Asking for a string at a number returns nothing but steps over the 17, so the second call
    // reads the string behind it.
    AIUsageJSONScanner value(R"( 17 "x")"sv);
    EXPECT_EQ(value.readStringValue(), std::nullopt);
    EXPECT_EQ(value.position(), 3);
    const auto range = value.readStringValue();
    ASSERT_TRUE(range);
    EXPECT_EQ(value.text(*range), "x");
}

TEST(AIUsageJSONScanner, ReadsTheMembersOfATranscriptLine)
{
    const std::string_view line =
        R"({"type":"assistant","message":{"usage":{"input_tokens":12,"output_tokens":30}},"note":"a \"quoted\" }"})";
    AIUsageJSONScanner scanner(line);
    std::vector<std::string_view> keys;
    ASSERT_TRUE(scanner.beginObject());
    // Skipping the value of "message" passes its nested keys by, so only the three outer ones are
    // collected. The escaped quotes and the bracket inside "note" must not end the object early.
    while (const auto key = scanner.readKey()) {
        keys.push_back(scanner.text(*key));
        if (!scanner.skipValue() || !scanner.nextElement())
            break;
    }
    EXPECT_EQ(keys, (std::vector<std::string_view>{"type", "message", "note"}));
    EXPECT_TRUE(scanner.atEnd());
}

// Hostile input: whatever the bytes, a scan ends, moves only forward and never leaves them.
TEST(AIUsageJSONScanner, HostileInputsEndInsideTheBytes)
{
    // Strings holding a zero byte need an explicit length, since construction from a plain literal
    // would stop at that byte.
    std::vector<std::string> inputs = {
        "", "{", "}", "[", "]", "\"", "\\", ":", ",", "{\"", "{\"a\"", "{\"a\":", "{\"a\":[", "[\"\\", "{{{{", "]]]]",
        "\"\\\\\\\"", "{\"a\":1,,,}", "{\"a\"::1}", "[1,2,]", "{\"\xff\xfe\":\"\xc0\xaf\"}", std::string(1, '\0'),
        std::string("{\"a\0b\":1}", 10), std::string(100000, '['), std::string(100000, '{') + "\"",
        std::string(50000, '\\') + "\"", "\"" + std::string(50000, '\\'), std::string(20000, ','),
    };
    // The fixed seed makes the 2000 texts the same on each run, so a failure can be repeated. The
    // alphabet leans on brackets, quotes and backslashes to reach the structural paths within at
    // most 63 characters.
    std::mt19937 random(20241215);
    const std::string alphabet = "{}[]\":,\\ \t\n0123456789.-eEtrufalsn\xff";
    for (int i = 0; i < 2000; ++i) {
        std::string text(static_cast<std::size_t>(random() % 64), ' ');
        for (char &c : text)
            c = alphabet[random() % alphabet.size()];
        inputs.push_back(std::move(text));
    }
    for (const std::string &input : inputs) {
        // A copy the exact size, so AddressSanitizer sees any read past the end.
        const std::unique_ptr<char[]> bytes(new char[input.size()]);
        std::copy(input.begin(), input.end(), bytes.get());
        AIUsageJSONScanner scanner(bytes.get(), static_cast<qint64>(input.size()));
        // Starting below zero lets the first round run at position 0. Later rounds need the
        // previous one to have moved; one that gained nothing ends the loop, and the check after
        // it then fails unless the end was reached.
        qint64 before = -1;
        while (!scanner.atEnd() && scanner.position() > before) {
            before = scanner.position();
            walk(scanner);
            if (scanner.position() == before)
                scanner.nextElement();
        }
        EXPECT_TRUE(scanner.atEnd() || scanner.position() > before) << input.substr(0, 40);
    }
    // A null pointer counts as empty whatever length comes with it, and a negative length opens
    // nothing.
    AIUsageJSONScanner none(nullptr, 5);
    EXPECT_TRUE(none.atEnd());
    AIUsageJSONScanner negative("{}", -3);
    EXPECT_FALSE(negative.beginObject());
}

namespace {

// Walks a whole text as the fuzzing target does, reading every string it meets as a timestamp.
void walkToTheEnd(std::string_view text)
{
    const std::unique_ptr<char[]> bytes(new char[text.size()]);
    std::copy(text.begin(), text.end(), bytes.get());
    AIUsageJSONScanner scanner(bytes.get(), static_cast<qint64>(text.size()));
    // A round that gains no byte fails the assertion, which leaves this function at once and so
    // keeps a stuck cursor from looping forever.
    while (!scanner.atEnd()) {
        const qint64 before = scanner.position();
        walk(scanner);
        if (scanner.position() == before)
            scanner.nextElement();
        ASSERT_GT(scanner.position(), before);
    }
    // The whole text also goes through the timestamp reader, which may refuse it but must not
    // yield an infinity or NaN.
    const std::optional<double> whole = kit::AIUsageValue::timestamp(bytes.get(), static_cast<qint64>(text.size()));
    EXPECT_TRUE(!whole || std::isfinite(*whole));
}

} // namespace

// The seeds of the fuzzing target and the inputs that once troubled it are walked on every run.
TEST(AIUsageJSONScanner, ReplaysFuzzSeedsAndRegressInputs)
{
    for (const QString &folder : {u"aiusage"_s, u"aiusage/regress"_s}) {
        // The listing does not descend into subfolders, so the regress folder has to be named on
        // its own. An empty listing fails, so a wrong data path cannot pass as a clean run.
        const QStringList names = QDir(QStringLiteral(PELLMAR_TEST_DATA) + u'/' + folder).entryList(QDir::Files, QDir::Name);
        EXPECT_FALSE(names.isEmpty()) << folder.toStdString();
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString());
            const QByteArray bytes = testenv::fixture(folder + u'/' + name);
            walkToTheEnd(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        }
    }
}
