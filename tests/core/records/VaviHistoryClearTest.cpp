#include "tests/core/records/HistoryTestItems.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace historytest;
using namespace vavi;

namespace {

using Range = VaviHistory::ClearRange;
using Pins = VaviHistory::Pins;

double at(const char *isoUtc)
{
    return kit::Date::fromDateTime(QDateTime::fromString(QString::fromLatin1(isoUtc), Qt::ISODate))
        .secondsSinceReference;
}

QTimeZone zone(const char *name)
{
    return QTimeZone(QByteArray(name));
}

// Entries 0..n-1 dated as given, newest first as the history keeps them.
QList<VaviItem> entriesAt(std::initializer_list<double> dates)
{
    QList<VaviItem> items;
    int n = 0;
    for (double date : dates)
        items.append(entry(n++, date));
    return items;
}

TEST(VaviHistoryClear, RangeBoundaries)
{
    ASSERT_TRUE(zone("Europe/Berlin").isValid());
    ASSERT_TRUE(zone("America/Sao_Paulo").isValid());
    const double now = 700'000'000;
    struct Case {
        const char *name;
        Range range;
        double now;
        QTimeZone zone;
        std::initializer_list<double> dates;
        QList<int> removed;
    };
    const Case cases[] = {
        {"last hour: the cutoff itself and the future leave", Range::lastHour, now, QTimeZone::utc(),
         {now + 60, now, now - 3600, now - 3600.001, now - 7200}, {0, 1, 2}},
        {"everything", Range::everything, now, QTimeZone::utc(), {now + 1, now - 1e9}, {0, 1}},
        // 31 March 2024 in Berlin is 23 hours long; it starts at 23:00 UTC the day before.
        {"today in Berlin on the spring change", Range::today, at("2024-03-31T10:00:00Z"), zone("Europe/Berlin"),
         {at("2024-04-02T00:00:00Z"), at("2024-03-30T23:00:00Z"), at("2024-03-30T22:59:59Z")}, {0, 1}},
        {"the same instant in UTC starts an hour later", Range::today, at("2024-03-31T10:00:00Z"), QTimeZone::utc(),
         {at("2024-03-31T00:00:00Z"), at("2024-03-30T23:00:00Z")}, {0}},
        // 27 October 2024 in Berlin is 25 hours long and starts at 22:00 UTC the day before.
        {"today in Berlin on the autumn change", Range::today, at("2024-10-27T22:30:00Z"), zone("Europe/Berlin"),
         {at("2024-10-26T22:00:00Z"), at("2024-10-26T21:59:59Z")}, {0}},
        // On 4 November 2018 São Paulo skipped from midnight to 01:00 (-02), so the day began at 03:00 UTC.
        {"today where midnight does not exist", Range::today, at("2018-11-04T12:00:00Z"), zone("America/Sao_Paulo"),
         {at("2018-11-04T03:00:00Z"), at("2018-11-04T02:59:59Z")}, {0}},
        {"an invalid zone counts as UTC", Range::today, at("2024-03-31T10:00:00Z"), QTimeZone(),
         {at("2024-03-31T00:00:00Z"), at("2024-03-30T23:59:59Z")}, {0}},
    };
    for (const Case &c : cases) {
        VaviHistory history = historyOf(entriesAt(c.dates));
        const QList<VaviItem> removed = history.clear(c.range, kit::Date{c.now}, c.zone, {}, Pins::spare);
        EXPECT_EQ(numbersOf(removed), c.removed) << c.name;
        EXPECT_EQ(removed.size() + history.library.items.size(), qsizetype(c.dates.size())) << c.name;
        for (const VaviItem &item : std::as_const(history.library.items))
            EXPECT_FALSE(c.removed.contains(static_cast<int>(item.id.data1))) << c.name;
    }
}

TEST(VaviHistoryClear, PinsAreSparedUnlessIncluded)
{
    const double now = 700'000'000;
    // Entry 1 is pinned, entries 3 and 4 are on boards; a board also names an entry that is gone.
    const VaviHistory start = historyOf(entriesAt({now, now - 10, now - 20, now - 30, now - 9000}),
                                        {board(0, {3, 99}), board(1, {4, 1})});
    const QSet<QUuid> pinned{idOf(1)};
    struct Case {
        Range range;
        Pins pins;
        QList<int> removed;
        QList<int> kept;
        QList<QList<int>> boards;
    };
    const Case cases[] = {
        {Range::everything, Pins::spare, {0, 2}, {1, 3, 4}, {{3, 99}, {4, 1}}},
        {Range::everything, Pins::include, {0, 1, 2, 3, 4}, {}, {{99}, {}}},
        {Range::lastHour, Pins::spare, {0, 2}, {1, 3, 4}, {{3, 99}, {4, 1}}},
        {Range::lastHour, Pins::include, {0, 1, 2, 3}, {4}, {{99}, {4}}},
    };
    for (const Case &c : cases) {
        VaviHistory history = start;
        const QList<VaviItem> removed = history.clear(c.range, kit::Date{now}, QTimeZone::utc(), pinned, c.pins);
        const auto label = kit::enumName(c.range).toStdString() + (c.pins == Pins::include ? " +pins" : "");
        EXPECT_EQ(numbersOf(removed), c.removed) << label;
        EXPECT_EQ(numbersOf(history.library.items), c.kept) << label;
        ASSERT_EQ(history.library.pinboards.size(), 2) << label;
        for (qsizetype b = 0; b < 2; ++b) {
            EXPECT_EQ(numbersOf(history.library.pinboards.at(b).itemIDs), c.boards.at(b)) << label;
            EXPECT_EQ(history.library.pinboards.at(b).name, start.library.pinboards.at(b).name) << label;
        }
    }
}

TEST(ClearRange, NamesAndTitles)
{
    EXPECT_EQ(kit::enumFromName<Range>(u"lastHour"), Range::lastHour);
    EXPECT_EQ(kit::enumFromName<Range>(u"LastHour"), std::nullopt);
    EXPECT_EQ(kit::enumFromName<Range>(u""), std::nullopt);
    EXPECT_EQ(title(Range::lastHour), u"The last hour"_s);
    EXPECT_EQ(title(Range::today), u"Today"_s);
    EXPECT_EQ(title(Range::everything), u"Everything"_s);
    EXPECT_EQ(kit::allCases<Range>().size(), 3u);
}

} // namespace
