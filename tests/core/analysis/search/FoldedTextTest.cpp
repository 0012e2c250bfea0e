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

} // namespace
