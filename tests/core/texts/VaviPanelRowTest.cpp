/*
 * Checks how VaviPanelText::rows turns a list of copies into panel rows, which are group headers
 * and numbered items. Copies are built with ids and dates that follow from a number, and describe
 * flattens the rows into short strings that a table can spell out. The same lists go through the
 * overload that makes rows on the caller's thread and the one that takes a kit::BlockTeam, and
 * both must agree. Further tests cover which item object a row refers to, and how row ids and
 * equality behave.
 */
#include "core/texts/VaviPanelText.h"

#include "tests/core/analysis/TextTestDates.h"
#include "tests/core/analysis/TextTestItems.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace texttest;

namespace {

// The id depends on n alone, so copy(2, today).id made on the spot matches an item already in the
// list. This is how the tables name their pinned items.
VaviItem copy(int n, kit::Date date)
{
    VaviItem made = item(VaviKind::text, QString::number(n));
    // Pads n with zeros to the 12 digits of a UUID's last group: 7 gives …000000000007.
    made.id = QUuid::fromString(u"00000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QLatin1Char('0')));
    made.date = date;
    return made;
}

// Headers as "#group", copies as their text and number ("3:3", "10:-").
QStringList describe(const QList<VaviPanelRow> &rows)
{
    QStringList lines;
    for (const VaviPanelRow &row : rows) {
        // A row's content is either a group or an item; std::get below would throw on anything
        // else.
        if (const auto *group = std::get_if<VaviRowGroup>(&row.content)) {
            lines.append(u'#' + kit::enumName(*group));
        } else {
            const auto &entry = std::get<VaviPanelRow::Item>(row.content);
            lines.append(entry.item->text->toString() + u':' + (entry.number ? QString::number(*entry.number) : u"-"_s));
        }
    }
    return lines;
}

// These four fall into the groups today, yesterday, thisWeek and earlier when seen from now. Note
// that lastWeek, five days back, belongs to thisWeek.
const kit::Date today = now.adding(-60);
const kit::Date yesterday = at(2023, 3, 14, 9, 0);
const kit::Date lastWeek = at(2023, 3, 10, 9, 0);
const kit::Date older = at(2023, 1, 2, 9, 0);

} // namespace

// Headers appear only while the groups come in order. One item out of place drops them all, as
// when a pinned copy follows one from today. Numbers run over items and skip headers, and they
// stop after 9.
TEST(VaviPanelRows, HeadersAndNumbers)
{
    struct Case {
        const char *name;
        QList<VaviItem> items;
        // Holds ids, since pinning is not a field of the item here. A pinned copy goes under
        // #pinned whatever its date.
        QSet<QUuid> pinned;
        QStringList expected;
    };
    const Case cases[] = {
        {"no items", {}, {}, {}},
        {"today and yesterday",
         {copy(1, today), copy(2, today), copy(3, yesterday)},
         {},
         {u"#today"_s, u"1:1"_s, u"2:2"_s, u"#yesterday"_s, u"3:3"_s}},
        {"every group",
         {copy(1, older), copy(2, today), copy(3, yesterday), copy(4, lastWeek), copy(5, older)},
         {copy(1, older).id},
         {u"#pinned"_s, u"1:1"_s, u"#today"_s, u"2:2"_s, u"#yesterday"_s, u"3:3"_s, u"#thisWeek"_s, u"4:4"_s,
          u"#earlier"_s, u"5:5"_s}},
        {"pinned after today is out of order",
         {copy(1, today), copy(2, today)},
         {copy(2, today).id},
         {u"1:1"_s, u"2:2"_s}},
        {"ten items: the tenth has no number",
         {copy(1, today), copy(2, today), copy(3, today), copy(4, today), copy(5, today), copy(6, yesterday),
          copy(7, yesterday), copy(8, older), copy(9, older), copy(10, older)},
         {},
         {u"#today"_s, u"1:1"_s, u"2:2"_s, u"3:3"_s, u"4:4"_s, u"5:5"_s, u"#yesterday"_s, u"6:6"_s, u"7:7"_s,
          u"#earlier"_s, u"8:8"_s, u"9:9"_s, u"10:-"_s}},
        {"ranked results drop every header",
         {copy(1, older), copy(2, today), copy(3, yesterday)},
         {},
         {u"1:1"_s, u"2:2"_s, u"3:3"_s}},
    };
    // One team serves every case in turn, so it must also be fit for use after an empty list.
    kit::BlockTeam team(2);
    for (const Case &c : cases) {
        EXPECT_EQ(describe(VaviPanelText::rows(c.items, c.pinned, now, calendar)), c.expected) << c.name;
        EXPECT_EQ(describe(VaviPanelText::rows(c.items, c.pinned, now, calendar, team)), c.expected) << c.name;
    }
}

// Rows filled in blocks on other threads come out as the ones made on the caller's alone: a
// long list over every group, in order and ranked.
TEST(VaviPanelRows, ManyRowsFilledInBlocks)
{
    const std::array dates{today, yesterday, lastWeek, older};
    QList<VaviItem> inOrder;
    QSet<QUuid> pinned;
    for (int n = 1; n <= 2000; ++n) {
        // Integer division gives each date 500 copies in a row: n = 500 gives 499 * 4 / 2000 = 0,
        // n = 501 gives 1, and n = 2000 gives 3, the last index.
        inOrder.append(copy(n, dates[static_cast<std::size_t>((n - 1) * 4 / 2000)]));
        // The first 30 are all dated today, so pinning them keeps the list in order and leaves 470
        // copies for the today group.
        if (n <= 30)
            pinned.insert(inOrder.last().id);
    }
    QList<VaviItem> ranked = inOrder;
    // Puts the oldest first and the pins last, which breaks the group order and so leaves no
    // headers.
    std::reverse(ranked.begin(), ranked.end());
    kit::BlockTeam team(3);
    for (const QList<VaviItem> &items : {inOrder, ranked}) {
        const QList<VaviPanelRow> plain = VaviPanelText::rows(items, pinned, now, calendar);
        EXPECT_EQ(VaviPanelText::rows(items, pinned, now, calendar, team), plain);
        // The first item tells the two lists apart. In order there are five headers, so 2005 rows;
        // ranked there are 2000.
        EXPECT_EQ(plain.size(), items.size() + (items.first() == inOrder.first() ? 5 : 0));
    }
}

// A row holds its result's own copy rather than a copy of it, made alone or in blocks: a
// keystroke makes thousands of rows.
TEST(VaviPanelRows, RowsHoldTheCopiesOfTheirResults)
{
    const VaviItems history{copy(1, today), copy(2, yesterday), copy(3, older)};
    // Picks positions 2 and 0 of the history, in that order, and leaves out the copy from
    // yesterday.
    const VaviResults ranked = VaviResults::at(history, {2, 0});
    kit::BlockTeam team(2);
    for (const QList<VaviPanelRow> &rows :
         {VaviPanelText::rows(ranked, {}, now, calendar), VaviPanelText::rows(ranked, {}, now, calendar, team)}) {
        QList<const VaviItem *> held;
        for (const VaviPanelRow &row : rows) {
            if (const auto *entry = std::get_if<VaviPanelRow::Item>(&row.content))
                held.append(&entry->item.get());
        }
        // Compares addresses, because comparing values would also pass if a row held a duplicate.
        EXPECT_EQ(held, (QList<const VaviItem *>{&history.at(2), &history.at(0)}));
    }
}

TEST(VaviPanelRows, IdsItemsAndEquality)
{
    const VaviItem first = copy(7, today);
    const QList<VaviPanelRow> rows = VaviPanelText::rows(QList<VaviItem>{first, copy(8, lastWeek)}, {}, now, calendar);
    // Two headers and two items. It stops the test here, since the lines below index up to
    // rows[2].
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].id(), u"group.1"_s);
    // The second header is group.3 and not group.2, so the id follows the group and not the
    // header's place in the list.
    EXPECT_EQ(rows[2].id(), u"group.3"_s);
    EXPECT_EQ(rows[1].id(), u"00000000-0000-4000-8000-000000000007"_s);
    EXPECT_EQ(rows[0].item(), std::nullopt);
    EXPECT_EQ(rows[1].item(), first);

    const VaviPanelRow numbered{VaviPanelRow::Item{.item = first, .number = 1}};
    const VaviPanelRow renumbered{VaviPanelRow::Item{.item = first, .number = 2}};
    const VaviPanelRow unnumbered{VaviPanelRow::Item{.item = first, .number = std::nullopt}};
    EXPECT_EQ(rows[1], numbered);
    EXPECT_NE(numbered, renumbered);
    EXPECT_NE(numbered, unnumbered);
    // A row keeps its id when its number changes, though the two rows are not equal. The id tells
    // which row it is, equality whether its content is the same.
    EXPECT_EQ(numbered.id(), renumbered.id());
    EXPECT_NE(VaviPanelRow{VaviRowGroup::today}, VaviPanelRow{VaviRowGroup::yesterday});
    EXPECT_NE(VaviPanelRow{VaviRowGroup::today}, numbered);
}
