#include "core/models/library/VaviItemSlice.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using vavi::VaviItem;
using vavi::VaviItemSlice;

QList<VaviItem> lettered(const QStringList &texts)
{
    QList<VaviItem> items;
    for (const QString &text : texts)
        items.append(VaviItem::make({.id = QUuid::createUuid(), .text = text}));
    return items;
}

QStringList textsOf(const VaviItemSlice &slice)
{
    QStringList texts;
    for (const VaviItem &item : slice)
        texts.append(item.title());
    return texts;
}

struct SliceCase {
    const char *name;
    qsizetype from;
    qsizetype count;
    QStringList expected;
};

class VaviItemSliceTest : public ::testing::TestWithParam<SliceCase> {};

// A run reads the copies it covers, in order, through `at`, iteration and `size` alike; a run
// asked past either end of the list is held to it rather than reading outside.
TEST_P(VaviItemSliceTest, ReadsTheCopiesItCovers)
{
    const SliceCase &c = GetParam();
    const VaviItemSlice slice(lettered({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}), c.from, c.count);
    EXPECT_EQ(textsOf(slice), c.expected);
    ASSERT_EQ(slice.size(), c.expected.size());
    EXPECT_EQ(slice.isEmpty(), c.expected.isEmpty());
    for (qsizetype i = 0; i < slice.size(); ++i)
        EXPECT_EQ(slice.at(i).title(), c.expected.at(i));
}

INSTANTIATE_TEST_SUITE_P(Runs, VaviItemSliceTest,
                         ::testing::Values(SliceCase{"whole", 0, 5, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}},
                                           SliceCase{"middle", 1, 3, {u"b"_s, u"c"_s, u"d"_s}},
                                           SliceCase{"last", 4, 1, {u"e"_s}},
                                           SliceCase{"empty", 2, 0, {}},
                                           SliceCase{"pastTheEnd", 3, 9, {u"d"_s, u"e"_s}},
                                           SliceCase{"startsPastTheEnd", 7, 2, {}},
                                           SliceCase{"negative", -2, 2, {u"a"_s, u"b"_s}}),
                         testenv::caseName);

// A run keeps the copies it was made from when the list it came from changes afterwards, as a
// copied list would, and runs are equal when their copies are, wherever they sit.
TEST(VaviItemSliceKeeps, ItsCopiesAndComparesByThem)
{
    QList<VaviItem> items = lettered({u"a"_s, u"b"_s, u"c"_s});
    const VaviItemSlice tail(items, 1, 2);
    items[1] = lettered({u"z"_s}).constFirst();
    items.removeFirst();
    EXPECT_EQ(textsOf(tail), (QStringList{u"b"_s, u"c"_s}));

    const QList<VaviItem> same = {tail.at(0), tail.at(1)};
    EXPECT_EQ(tail, VaviItemSlice(same));
    EXPECT_FALSE(tail == VaviItemSlice(same, 0, 1));
    EXPECT_EQ(VaviItemSlice(), VaviItemSlice(same, 2, 0));
}

} // namespace
