/*
 * Checks which parts of a long text the preview keeps: of() measures the text against a line
 * length, a line count and a total length, stretches() names the kept ranges and shown() gives the
 * resulting text. The one parameterised test compares that text with the row's, then checks the
 * ranges themselves. Long rows are sized from PreviewTextCut's own constants.
 */
#include "app/common/preview/text/PreviewTextCut.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using app::PreviewTextCut;

namespace {

constexpr qsizetype lineLength = PreviewTextCut::shownLineLength;

// How many lines of 800 units and their breaks fit the total.
constexpr qsizetype wholeLines = PreviewTextCut::shownLength / 801;

const QString cutFamily = u"👨‍👩‍👧"_s; // one character of eight code units

// Ends the last line with a break too, so count lines take count × (line + 1) units and rows drop
// the final break with chopped(1).
QString repeatedLines(const QString &line, qsizetype count)
{
    return QString(line + u'\n').repeated(count);
}

struct TextCutRow {
    const char *name;
    QString text;
    QString shown;
    // Stays false when just the final break is dropped after the last allowed line, although shown
    // then differs from text.
    bool cut;
};

class PreviewTextCutTest : public testing::TestWithParam<TextCutRow> {};

TEST_P(PreviewTextCutTest, KeepsWhatThePreviewShowsWithoutLosingACharacterOfIt)
{
    const TextCutRow &row = GetParam();
    const PreviewTextCut cut = PreviewTextCut::of(row.text);
    EXPECT_EQ(cut.shown(row.text), row.shown);
    EXPECT_EQ(cut.isCut(), row.cut);
    // Each stretch is the text's own, in order.
    qsizetype after = 0;
    for (const PreviewTextCut::Stretch &stretch : cut.stretches()) {
        // A gap between stretches is text left out; an overlap would show characters twice.
        EXPECT_GE(stretch.start, after);
        EXPECT_GT(stretch.length, 0);
        EXPECT_LE(stretch.end(), row.text.size());
        after = stretch.end();
    }
}

// In the character row the family starts at lineLength - 4 and would end 4 units past the cut, so
// all 8 units go and so does the b after them. With lines of lineLength - 1 the break makes each
// exactly lineLength units, and whole lines use up the total; lines of 801 units leave a rest,
// which the next line fills in part.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewTextCutTest,
    testing::Values(
        TextCutRow{"ShortTextIsWhole", u"one\ntwo\r\nthree\rfour"_s, u"one\ntwo\r\nthree\rfour"_s, false},
        TextCutRow{"ATrailingBreakStays", u"one\n"_s, u"one\n"_s, false},
        TextCutRow{"RichTextBreaksEndLines", u"one\u2028two\u2029three"_s, u"one\u2028two\u2029three"_s, false},
        TextCutRow{"ALongLineIsCutAndTheNextStartsOnItsOwnLine", QString(lineLength + 10, u'a') + u"\nnext"_s,
                   QString(lineLength, u'a') + u"\nnext"_s, true},
        TextCutRow{"ACharacterAcrossTheCutIsLeftOutWhole",
                   QString(lineLength - 4, u'a') + cutFamily + u"b\nnext"_s,
                   QString(lineLength - 4, u'a') + u"\nnext"_s, true},
        TextCutRow{"CrLfStaysOneBreakAfterACut", QString(lineLength + 1, u'a') + u"\r\nnext"_s,
                   QString(lineLength, u'a') + u"\r\nnext"_s, true},
        TextCutRow{"OneLineOfTabsIsCut", u"cell\t1\t"_s.repeated(lineLength), u"cell\t1\t"_s.repeated(lineLength).left(lineLength),
                   true},
        TextCutRow{"LinesStopAtTheLimit", repeatedLines(u"x"_s, PreviewTextCut::shownLines + 1),
                   repeatedLines(u"x"_s, PreviewTextCut::shownLines).chopped(1), true},
        TextCutRow{"TheLastAllowedLineEndsTheText", repeatedLines(u"x"_s, PreviewTextCut::shownLines),
                   repeatedLines(u"x"_s, PreviewTextCut::shownLines).chopped(1), false},
        TextCutRow{"WholeLinesStopAtTheTotal", repeatedLines(QString(lineLength - 1, u'b'), 15),
                   repeatedLines(QString(lineLength - 1, u'b'), PreviewTextCut::shownLength / lineLength).chopped(1),
                   true},
        TextCutRow{"TheLastLineTakesWhatTheTotalLeaves", repeatedLines(QString(800, u'c'), 12),
                   repeatedLines(QString(800, u'c'), wholeLines)
                       + QString(PreviewTextCut::shownLength - wholeLines * 801, u'c'),
                   true}),
    testenv::caseName);

} // namespace
