#include "kit/foundation/StandardOrder.h"

#include <gtest/gtest.h>

#include <QString>

TEST(StandardOrderTest, OrdersNamesAsAFileManagerDoes)
{
    const struct {
        const char16_t *a;
        const char16_t *b;
        int sign;
    } rows[] = {
        {u"Anna 2", u"anna 10", -1}, {u"anna", u"ANNA", 0},  {u"file9", u"file10", -1},
        {u"Eve", u"Émile", 1},       {u"Émile", u"Emile", 1}, {u"b", u"a", 1},
    };
    for (const char *locale : {"en_US", "de_DE"}) {
        const kit::StandardOrder order{icu::Locale(locale)};
        for (const auto &row : rows) {
            SCOPED_TRACE(QString::fromUtf16(row.a).toStdString() + " / " + QString::fromUtf16(row.b).toStdString());
            const int result = order.compare(QString::fromUtf16(row.a), QString::fromUtf16(row.b));
            EXPECT_EQ((result > 0) - (result < 0), row.sign);
        }
    }
}

TEST(StandardOrderTest, ComparesIdentifiersByCodePointsOfTheComposedText)
{
    EXPECT_EQ(kit::compareCanonically(u"e\u0301", u"\u00E9"), 0);
    EXPECT_LT(kit::compareCanonically(u"\uFF41", u"\U0001F600"), 0); // UTF-16 order says otherwise
    EXPECT_LT(kit::compareCanonically(u"B", u"a"), 0);
    EXPECT_GT(kit::compareCanonically(u"ab", u"a"), 0);
}
