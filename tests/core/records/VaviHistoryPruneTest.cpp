#include "tests/core/records/HistoryTestItems.h"

#include <gtest/gtest.h>

#include <random>

using namespace Qt::StringLiterals;
using namespace historytest;
using namespace vavi;

namespace {

constexpr double now = 700'000'000;
constexpr double day = 86400;

VaviItem expiring(int n, double date, double expiresAt)
{
    VaviItem item = entry(n, date);
    item.isSensitive = true;
    item.expiresAt = kit::Date{expiresAt};
    return item;
}

TEST(VaviHistoryPrune, Table)
{
    struct Case {
        const char *name;
        QList<VaviItem> items;
        QList<Pinboard> boards;
        QSet<QUuid> pinned;
        VaviRetention retention;
        qint64 maxItems;
        QList<int> removed;
    };
    const Case cases[] = {
        {"the cutoff itself stays, a moment earlier leaves",
         {entry(0, now - day), entry(1, now - day - 0.001)}, {}, {}, VaviRetention::day, 100, {1}},
        {"expiry equal to now leaves, later stays",
         {expiring(0, now, now), expiring(1, now, now + 1)}, {}, {}, VaviRetention::unlimited, 100, {0}},
        {"count cut drops the oldest",
         {entry(0), entry(1), entry(2), entry(3), entry(4)}, {}, {}, VaviRetention::unlimited, 3, {3, 4}},
        {"maxItems 0 keeps only protected entries",
         {entry(0), entry(1), entry(2), entry(3)}, {board(0, {2})}, {idOf(0)}, VaviRetention::unlimited, 0, {1, 3}},
        {"a negative maximum acts as 0",
         {entry(0), entry(1)}, {}, {idOf(1)}, VaviRetention::unlimited, -3, {0}},
        {"a protected entry at index 0 takes no place",
         {entry(0), entry(1), entry(2), entry(3)}, {}, {idOf(0)}, VaviRetention::unlimited, 2, {3}},
        {"protection beats expiry and age",
         {expiring(0, now - 400 * day, now - day), entry(1, now - 400 * day)}, {board(0, {1})}, {idOf(0)},
         VaviRetention::week, 0, {}},
        {"expired and too old entries take no place",
         {entry(0, now), expiring(1, now, now - 1), entry(2, now - 8 * day), entry(3, now - day), entry(4, now - 2 * day)},
         {}, {}, VaviRetention::week, 2, {1, 2, 4}},
        {"month is 31 days",
         {entry(0, now - 31 * day), entry(1, now - 31 * day - 1)}, {}, {}, VaviRetention::month, 9, {1}},
        {"three months is 92 days",
         {entry(0, now - 92 * day), entry(1, now - 92 * day - 1)}, {}, {}, VaviRetention::threeMonths, 9, {1}},
        {"year is 366 days",
         {entry(0, now - 366 * day), entry(1, now - 366 * day - 1)}, {}, {}, VaviRetention::year, 9, {1}},
        {"forever removes nothing by age", {entry(0, -1e9)}, {}, {}, VaviRetention::unlimited, 9, {}},
        // A clock that is plainly wrong says nothing about the copies' ages; the count still holds.
        {"a clock far past every copy takes none by age",
         {entry(0, now - 400 * day), entry(1, now - 401 * day), entry(2, now - 402 * day)}, {}, {},
         VaviRetention::week, 2, {2}},
        {"a clock far before a copy takes none by age",
         {entry(0, now + 400 * day), entry(1, now - 30 * day), entry(2, now - 31 * day)}, {}, {},
         VaviRetention::week, 2, {2}},
        {"a clock far past every copy still lets expired ones go",
         {expiring(0, now - 400 * day, now - 399 * day), entry(1, now - 400 * day)}, {}, {}, VaviRetention::day, 9, {0}},
        {"the newest copy a day past the retention still prunes by age",
         {entry(0, now - 8 * day), entry(1, now - 9 * day)}, {}, {}, VaviRetention::week, 9, {0, 1}},
        {"the newest copy more than a day past the retention does not",
         {entry(0, now - 8 * day - 1), entry(1, now - 9 * day)}, {}, {}, VaviRetention::week, 9, {}},
        {"a copy within a day ahead of the clock still prunes by age",
         {entry(0, now + day), entry(1, now - 8 * day)}, {}, {}, VaviRetention::week, 9, {1}},
    };
    for (const Case &c : cases) {
        VaviHistory history = historyOf(c.items, c.boards);
        const QList<VaviItem> removed = history.prune(kit::Date{now}, c.retention, c.maxItems, c.pinned);
        EXPECT_EQ(numbersOf(removed), c.removed) << c.name;
        QList<int> kept = numbersOf(c.items);
        kept.removeIf([&](int n) { return c.removed.contains(n); });
        EXPECT_EQ(numbersOf(history.library.items), kept) << c.name;
        EXPECT_EQ(history.library.pinboards, c.boards) << c.name;
    }
}

TEST(VaviHistoryPrune, NothingToRemoveLeavesTheListUntouched)
{
    VaviHistory history = historyOf({entry(0), entry(1)});
    const VaviItems before = history.library.items;
    EXPECT_TRUE(history.prune(kit::Date{now}, VaviRetention::unlimited, 2, {}).isEmpty());
    EXPECT_TRUE(history.library.items.isSharedWith(before));
}

TEST(VaviHistoryPrune, LeavingABoardMakesAnEntryPrunable)
{
    VaviHistory history = historyOf({entry(0), entry(1)}, {board(0, {1})});
    EXPECT_TRUE(history.prune(kit::Date{now}, VaviRetention::unlimited, 1, {}).isEmpty());
    history.removeFromPinboard(idOf(1), board(0).id);
    EXPECT_EQ(numbersOf(history.prune(kit::Date{now}, VaviRetention::unlimited, 1, {})), QList<int>{1});
}

// The pass as written in words: each entry asks the pinned set and then every board in turn.
// Pruning gathers the protected ids once instead; over varied histories, including repeated
// ids and boards naming entries that are gone, both must remove the same entries.
QList<VaviItem> pruneOneEntryAtATime(VaviHistory &history, kit::Date at, VaviRetention retention,
                                     qint64 maxItems, const QSet<QUuid> &pinned)
{
    std::optional<double> interval = seconds(retention);
    // No age test while the clock is more than a day past the newest copy's retention, or a day
    // behind any copy.
    if (interval && !history.library.items.isEmpty()) {
        double newest = -1e300;
        bool ahead = false;
        for (const VaviItem &item : std::as_const(history.library.items)) {
            newest = std::max(newest, item.date.secondsSinceReference);
            ahead = ahead || item.date.secondsSinceReference > at.secondsSinceReference + day;
        }
        if (ahead || at.secondsSinceReference - newest > *interval + day)
            interval.reset();
    }
    QList<VaviItem> kept;
    QList<VaviItem> removed;
    qint64 count = 0;
    for (const VaviItem &item : std::as_const(history.library.items)) {
        if (history.isProtected(item.id, pinned))
            kept.append(item);
        else if (item.expiresAt && *item.expiresAt <= at)
            removed.append(item);
        else if (interval && item.date < at.adding(-*interval))
            removed.append(item);
        else if (count >= maxItems)
            removed.append(item);
        else {
            kept.append(item);
            ++count;
        }
    }
    history.library.items = kept;
    return removed;
}

TEST(VaviHistoryPrune, MatchesTheEntryByEntryPassOnVariedHistories)
{
    std::mt19937 random(4107);
    const auto below = [&](unsigned n) { return static_cast<int>(random() % n); };
    for (int round = 0; round < 120; ++round) {
        QList<VaviItem> items;
        const int count = below(60);
        for (int i = 0; i < count; ++i) {
            const int n = below(3) == 0 ? below(count + 1) : i; // some ids repeat
            const double date = now - (below(40) - 1) * day; // some a day ahead
            items.append(below(5) == 0 ? expiring(n, date, now + (below(3) - 1) * 100.0) : entry(n, date));
        }
        QList<Pinboard> boards;
        for (int b = below(4); b > 0; --b) {
            Pinboard pinboard = board(b);
            for (int m = below(8); m > 0; --m)
                pinboard.itemIDs.append(idOf(below(count + 10)));
            boards.append(pinboard);
        }
        QSet<QUuid> pinned;
        for (int p = below(4); p > 0; --p)
            pinned.insert(idOf(below(count + 5)));
        const auto retention = static_cast<VaviRetention>(below(6));
        const qint64 maxItems = below(30);

        VaviHistory pruned = historyOf(items, boards);
        VaviHistory reference = pruned;
        const QList<VaviItem> removed = pruned.prune(kit::Date{now}, retention, maxItems, pinned);
        const QList<VaviItem> expected = pruneOneEntryAtATime(reference, kit::Date{now}, retention, maxItems, pinned);
        ASSERT_EQ(removed, expected) << "round " << round;
        ASSERT_EQ(pruned, reference) << "round " << round;
    }
}

} // namespace
