#include "core/models/VaviCopyTick.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace vavi;

namespace {

QUuid idOf(int n)
{
    return QUuid(0x10000000u + static_cast<uint>(n), 0, 0x4000, 0x80, 0, 0, 0, 0, 0, 0, 0);
}

// A history entry: copied `copies` times, first at `first`, now dated `date`.
VaviItem entry(int n, qint64 copies, double first, double date)
{
    VaviItem item;
    item.id = idOf(n);
    item.timesCopied = copies;
    item.firstCopied = kit::Date{first};
    item.date = kit::Date{date};
    return item;
}

struct TickCase {
    const char *name;
    // Histories handed in turn; the answer of the last one is checked.
    QList<QList<VaviItem>> histories;
    bool answer;
};

class VaviCopyTickTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(VaviCopyTickTest, AnswersOnlyForTheArrivalOfACopy)
{
    VaviCopyTick tick;
    bool answer = false;
    for (const QList<VaviItem> &history : GetParam().histories)
        answer = tick.isNewCopy(history);
    EXPECT_EQ(answer, GetParam().answer);
    EXPECT_TRUE(tick.started);
}

const VaviItem a = entry(1, 1, 100, 100);
const VaviItem b = entry(2, 1, 200, 200);

INSTANTIATE_TEST_SUITE_P(
    Histories, VaviCopyTickTest,
    ::testing::Values(
        // The first call only records, even of a brand-new copy.
        TickCase{"firstCall", {{b, a}}, false},
        TickCase{"sameAgain", {{b, a}, {b, a}}, false},
        TickCase{"newCopy", {{a}, {b, a}}, true},
        TickCase{"empty", {{a}, {}}, false},
        // After an empty history a new entry still sounds.
        TickCase{"newAfterEmpty", {{}, {b}}, true},
        TickCase{"emptyFirst", {{}}, false},
        TickCase{"merged", {{b, a}, {entry(1, 2, 100, 300), b}}, true},
        // A paste moves a known entry to the top with a new date: no copy.
        TickCase{"pasted", {{b, a}, {entry(1, 1, 100, 300), b}}, false},
        TickCase{"fewerCopies", {{entry(1, 3, 100, 100)}, {entry(1, 2, 100, 300)}}, false},
        // An unknown entry dated apart from its first copy (a pin coming back): no copy.
        TickCase{"unknownOld", {{a}, {entry(3, 1, 50, 50.001), a}}, false},
        // The first occurrence of an id wins when a list holds it twice.
        TickCase{"duplicateIDs", {{entry(1, 5, 100, 100), entry(1, 1, 100, 100)}, {entry(1, 5, 100, 300)}}, false}), testenv::caseName);

TEST(VaviCopyTickTest, RemembersEveryCopyOfTheLastHistory)
{
    VaviCopyTick tick;
    tick.isNewCopy({b, a});
    EXPECT_EQ(tick.known, (kit::UuidMap<qint64>{{a.id, 1}, {b.id, 1}}));
    tick.isNewCopy({});
    EXPECT_TRUE(tick.known.empty());
}

} // namespace
