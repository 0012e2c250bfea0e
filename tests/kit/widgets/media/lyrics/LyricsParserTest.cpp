/*
 * Checks how timed lyrics text becomes a sorted list of lines and how the line for a playback time
 * is picked from it. The parser reads the stamps at the start of a text line, gives each of them
 * the words that follow, applies any offset and sorts the result by time. The stamp reader is also
 * tested alone, since it decides which brackets count as times. The line picker relies on the
 * sorted order that the parser produces.
 */
#include "kit/widgets/media/lyrics/LyricsParser.h"
#include "kit/widgets/media/lyrics/PellmarLyrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::PellmarLyrics::Line;
namespace Parser = kit::PellmarLyrics::Parser;

// The list is the whole expected result in order, so an empty one means that the text yields no
// line at all.
struct LrcCase {
    const char *name;
    QString text;
    QList<Line> lines;
};

} // namespace

TEST(LyricsParser, ReadsStampsTagsAndWords)
{
    // A third piece is a fraction, so 01:02:50 is 62.5 seconds, not an hour. Offsets are in
    // milliseconds and are subtracted: 500 moves 1 second to 0.5, and +2000 stops at 0. An offset
    // between stamps affects only those after it, so 2 stays 2 and 3 becomes 2. Word timings in
    // angle brackets are removed, while a bracket that is never closed stays in the words. Equal
    // times keep their input order, which calls for a stable sort.
    const LrcCase cases[] = {
        {"one stamp", u"[00:12.50]Hello"_s, {{12.5, u"Hello"_s}}},
        {"two stamps share the words", u"[00:12.50][01:02.00] Hi "_s, {{12.5, u"Hi"_s}, {62, u"Hi"_s}}},
        {"third piece is a fraction", u"[01:02:50]x"_s, {{62.5, u"x"_s}}},
        {"short pieces", u"[1:5]x"_s, {{65, u"x"_s}}},
        {"signed minutes", u"[-1:00]x"_s, {}},
        {"exponent minutes", u"[1e1:00]x"_s, {}},
        {"blank before minutes", u"[ 1:00]x"_s, {}},
        {"one piece", u"[01]x"_s, {}},
        {"blank before seconds", u"[00: 12.50]x"_s, {}},
        {"blank after seconds", u"[00:12.50 ]x"_s, {}},
        {"four pieces", u"[00:01:02:03]x"_s, {}},
        {"byte-order mark", u"\uFEFF[00:01.00]a"_s, {{1, u"a"_s}}},
        {"leading blanks", u"   [00:01.00]a"_s, {{1, u"a"_s}}},
        {"leading tab", u"\t[00:01.00]a"_s, {}},
        {"headers and plain words", u"[ti:Song]\n[ar:Someone]\nplain words"_s, {}},
        {"stamp alone", u"[00:05.00]"_s, {{5, u""_s}}},
        {"offset earlier", u"[offset:500]\n[00:01.00]a"_s, {{0.5, u"a"_s}}},
        {"offset never below zero", u"[offset:+2000]\n[00:01.00]a"_s, {{0, u"a"_s}}},
        {"offset upper case and blanks", u"[OFFSET: 250 ]\n[00:01.00]a"_s, {{0.75, u"a"_s}}},
        {"offset unreadable", u"[offset:abc]\n[00:01.00]a"_s, {{1, u"a"_s}}},
        {"offset mid-line reaches later stamps only", u"[00:02.00][offset:1000][00:03.00]a"_s,
         {{2, u"a"_s}, {2, u"a"_s}}},
        {"word timing", u"[00:10.00]one <00:10.50>two"_s, {{10, u"one two"_s}}},
        {"unterminated bracket", u"[00:10.00][abc"_s, {{10, u"[abc"_s}}},
        {"sorted, equal times in input order", u"[00:03.00]c\n[00:01.00]a\n[00:03.00]d\n[00:02.00]b"_s,
         {{1, u"a"_s}, {2, u"b"_s}, {3, u"c"_s}, {3, u"d"_s}}},
        {"every line break", u"[00:01.00]a\r\n[00:02.00]b\r[00:03.00]c\v[00:04.00]d\f[00:05.00]e\u0085[00:06.00]f\u2028[00:07.00]g\u2029[00:08.00]h"_s,
         {{1, u"a"_s}, {2, u"b"_s}, {3, u"c"_s}, {4, u"d"_s}, {5, u"e"_s}, {6, u"f"_s}, {7, u"g"_s}, {8, u"h"_s}}},
        {"endless seconds", u"[00:inf]x\n[00:nan]y\n[00:1e400]z"_s, {}},
    };
    for (const LrcCase &c : cases)
        EXPECT_EQ(Parser::parse(c.text), c.lines) << c.name;
}

TEST(LyricsParser, StampTimes)
{
    // Minutes count 60 each, so 1:5 is 65. A sign is accepted on the seconds, though the parser
    // test above refuses one on the minutes. Digits outside ASCII and hexadecimal numbers are
    // refused.
    const std::pair<QString, std::optional<double>> cases[] = {
        {u"00:12.50"_s, 12.5}, {u"01:02:50"_s, 62.5}, {u"1:5"_s, 65.0}, {u"10:00"_s, 600.0},
        {u"00:-5"_s, -5.0},    {u""_s, std::nullopt},  {u":"_s, std::nullopt}, {u"1:"_s, std::nullopt},
        {u"1:2:x"_s, std::nullopt}, {u"٣:00"_s, std::nullopt}, {u"1:0x10"_s, std::nullopt},
    };
    for (const auto &[stamp, seconds] : cases)
        EXPECT_EQ(Parser::time(stamp), seconds) << stamp.toStdString();
}

TEST(LyricsParser, HugeInputStaysBounded)
{
    // One line of 100,000 stamps keeps the first thousand.
    QString many;
    for (int n = 0; n < 100'000; ++n)
        many += u"[00:01.00]"_s;
    // The words come after the last stamp, so getting just "x" shows that stamps beyond the limit
    // are skipped and not taken as text.
    const QList<Line> lines = Parser::parse(QString(many + u"x"_s));
    ASSERT_EQ(lines.size(), Parser::mostStampsPerLine);
    EXPECT_EQ(lines.first(), (Line{1, u"x"_s}));

    // Ten megabytes of lines parse to one line each.
    const QString line = u"[00:01.00]words words words words words words words words words\n"_s;
    // The division rounds down to whole copies, so dividing the sizes below gives the exact number
    // of lines.
    const QString big = line.repeated(10 * 1024 * 1024 / line.size());
    EXPECT_EQ(Parser::parse(big).size(), big.size() / line.size());
}

TEST(LyricsParser, CurrentLine)
{
    // Two lines share the time 2 on purpose: the last line that has started wins, so 2 gives index
    // 2 and not 1.
    const QList<Line> lines{{1, u"a"_s}, {2, u"b"_s}, {2, u"c"_s}};
    // Before the first line there is no current one, and NaN gives none either. Positive infinity
    // lies past the end and picks the last line.
    const std::pair<double, std::optional<qsizetype>> cases[] = {
        {0.5, std::nullopt}, {1, 0}, {1.5, 0}, {2, 2}, {5, 2},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {-std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::infinity(), 2},
    };
    for (const auto &[time, index] : cases)
        EXPECT_EQ(kit::PellmarLyrics::currentLineIndex(lines, time), index) << time;
    EXPECT_EQ(kit::PellmarLyrics::currentLineIndex({}, 3), std::nullopt);
}
