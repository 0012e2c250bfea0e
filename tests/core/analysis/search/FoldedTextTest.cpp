#include "core/analysis/search/FoldedText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::FoldedText;

namespace {

// Texts whose characters all fit in Latin-1 are kept at one byte a character; any other
// character keeps the whole text in UTF-16. Either way the text comes back as it went in.
TEST(FoldedTextTest, KeepsLatin1TextsInOneByteACharacter)
{
    struct Case {
        QString text;
        bool latin1;
    };
    const QList<Case> cases{
        {u""_s, true},
        {u"plain ascii\r\n42"_s, true},
        {u"tre øre þorn ÿ \u00a0"_s, true},
        {QString(u'\0') + u"a"_s, true},
        {u"αλφα"_s, false},
        {u"øre \u0100"_s, false},
        {u"👍"_s, false},
    };
    for (const Case &c : cases) {
        const FoldedText folded(c.text);
        EXPECT_EQ(folded.isLatin1(), c.latin1) << qPrintable(c.text);
        EXPECT_EQ(folded.size(), c.text.size());
        EXPECT_EQ(folded.toString(), c.text);
        EXPECT_EQ(folded.visit([](auto view) { return view.toString(); }), c.text);
    }
}

// A prefix kept in the units of the whole text is the text of its first units in the form
// the whole holds, and equals that text however each is kept.
TEST(FoldedTextTest, APrefixIsTheTextOfTheFirstUnitsOfTheWhole)
{
    for (const QString &whole : {u"history panel\ncopy"_s, u"αλφα βητα"_s}) {
        const FoldedText folded(whole);
        for (const qsizetype units : {qsizetype(0), qsizetype(5), whole.size(), whole.size() + 3}) {
            const FoldedText prefix = FoldedText::prefixOf(folded, units);
            const QString expected = whole.first(std::min(units, whole.size()));
            EXPECT_EQ(prefix.size(), expected.size());
            EXPECT_EQ(prefix.isLatin1(), folded.isLatin1());
            EXPECT_EQ(prefix.toString(), expected);
            EXPECT_EQ(prefix.visit([](auto view) { return view.toString(); }), expected);
            EXPECT_EQ(prefix, FoldedText(expected)) << qPrintable(expected);
            EXPECT_EQ(folded.startsWith(prefix), true);
        }
        EXPECT_NE(FoldedText::prefixOf(folded, 5), folded);
    }
}

} // namespace
