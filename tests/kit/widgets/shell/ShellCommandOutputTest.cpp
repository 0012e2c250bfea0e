/*
 * Checks how a command's raw output becomes text to show, in three separate steps: cutting bytes
 * to a tail, resolving terminal controls, and picking the last line with text.
 */
#include "kit/widgets/shell/ShellCommandOutput.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace Output = kit::ShellCommandOutput;

namespace {

TEST(ShellCommandOutput, TailCutsAtALineStartNearTheFront)
{
    const QByteArray exact(Output::byteLimit, 'a');
    EXPECT_EQ(Output::tail(exact, Output::byteLimit), (Output::Tail{exact, false}));

    QByteArray data(300'000, 'x');
    // With a limit of 262,144 bytes this is 37,856, the first byte of an uncut tail.
    const qsizetype keptFrom = data.size() - Output::byteLimit;
    data[keptFrom + 100] = '\n';
    const Output::Tail early = Output::tail(data, Output::byteLimit);
    EXPECT_TRUE(early.cut);
    // The line feed is 100 bytes into the tail, so it and the 100 bytes before it go too: 262,144
    // - 101 = 262,043.
    EXPECT_EQ(early.bytes.size(), 262'043);

    QByteArray late(300'000, 'x');
    // A line feed 4096 bytes in is too far from the front to cut at. The tail then starts in the
    // middle of a line and keeps its full length.
    late[keptFrom + 4096] = '\n';
    const Output::Tail whole = Output::tail(late, Output::byteLimit);
    EXPECT_TRUE(whole.cut);
    EXPECT_EQ(whole.bytes, late.right(Output::byteLimit));
}

struct CleanCase {
    const char *name;
    QString raw;
    QString plain;
};

class ShellCommandOutputCleaned : public testing::TestWithParam<CleanCase> {};

TEST_P(ShellCommandOutputCleaned, ResolvesTheTerminal)
{
    EXPECT_EQ(Output::cleaned(GetParam().raw), GetParam().plain);
}

// A return followed by text drops the whole line so far, not just the characters written over:
// abc, return, X gives X and not Xbc. The return waits for the next visible character, so a colour
// sequence between them changes nothing, and a line feed or the end of the text cancels it. An
// unended title swallows everything after it, line feeds included.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellCommandOutputCleaned,
    testing::Values(CleanCase{"returnOverwrites", u"abc\rX\n"_s, u"X\n"_s},
                    CleanCase{"returnBeforeLineFeedKeeps", u"abc\r\n"_s, u"abc\n"_s},
                    CleanCase{"returnAtTheEndKeeps", u"abc\r"_s, u"abc"_s},
                    CleanCase{"backspace", u"ab\bc"_s, u"ac"_s},
                    CleanCase{"backspaceTakesAWholeScalar", u"a😀\bb"_s, u"ab"_s},
                    CleanCase{"colour", u"a\x1b[31mred\x1b[0m"_s, u"ared"_s},
                    CleanCase{"title", u"\x1b]0;title\aok"_s, u"ok"_s},
                    CleanCase{"titleEndedByEscapeBackslash", u"\x1b]8;;http://x\x1b\\link"_s, u"link"_s},
                    CleanCase{"unendedSequence", u"x\x1b[12"_s, u"x"_s},
                    CleanCase{"unendedCommandSwallowsTheRest", u"x\x1b]0;title\nmore\n"_s, u"x"_s},
                    CleanCase{"escapeLast", u"x\x1b"_s, u"x"_s},
                    CleanCase{"escapeAndOneScalar", u"a\x1b=b"_s, u"ab"_s},
                    CleanCase{"returnThenColourStillReplaces", u"50%\r\x1b[32m100%\n"_s, u"100%\n"_s},
                    CleanCase{"bellAndNulVanish", u"a\a\u0000b\x7f\tc"_s, u"ab\tc"_s}),
    testenv::caseName);

TEST(ShellCommandOutput, LastLineIsTheLastWithText)
{
    EXPECT_EQ(Output::lastLine(u"one\ntwo\n  \n"_s, 160), u"two"_s);
    EXPECT_EQ(Output::lastLine(u" \n\t\n"_s, 160), u""_s);
    EXPECT_EQ(Output::lastLine(u""_s, 160), u""_s);
    // U+2028, U+2029 and a lone return end a line as a line feed does, and the no-break and
    // ideographic spaces around the c are trimmed.
    EXPECT_EQ(Output::lastLine(u"a\r\nb\u2028\u00a0c\u3000\u2029\r"_s, 160), u"c"_s);
    EXPECT_EQ(Output::lastLine(u"first\vsecond\f"_s, 160), u"second"_s);
    const QString long161 = QString(161, u'x');
    // The ellipsis counts towards the limit: 161 characters become 159 and the ellipsis, 160 in
    // all.
    EXPECT_EQ(Output::lastLine(long161, 160), QString(159, u'x') + u'\u2026');
    EXPECT_EQ(Output::lastLine(QString(160, u'x'), 160), QString(160, u'x'));
    // Characters as the user sees them: a family emoji is one.
    const QString family = u"👨‍👩‍👧"_s;
    EXPECT_EQ(Output::lastLine(QString(family + family + family), 2), QString(family + u'\u2026'));
}

} // namespace
