#include "kit/foundation/Graphemes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(GraphemeEnds, EndsOfTheFirstCharactersInUnits)
{
    struct Case {
        QString text;
        qsizetype count;
        QList<qsizetype> ends;
    };
    const Case cases[] = {
        {u""_s, 5, {}},
        {u"abc"_s, 0, {}},
        {u"abc"_s, 2, {1, 2}},
        {u"a\r\nb"_s, 9, {1, 3, 4}},
        {u"a\r"_s, 9, {1, 2}},
        {u"e\u0301x"_s, 9, {2, 3}},
        {u"👨‍👩‍👧z"_s, 2, {8, 9}},
        {u"🇩🇪🇩🇪🇩🇪"_s, 2, {4, 8}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::graphemeEnds(c.text, c.count), c.ends) << c.text.toStdString();
}

} // namespace
