/*
 * Checks the model that folds the flat list of copies into grid rows, each either a group's header
 * or a line of cards. It sits on top of the list model, so a copy has two row numbers, one in the
 * list and one in the grid, and gridRowOf() leads from the first to the second. A new column count
 * or sort order lays the rows out afresh, while a selection only updates the row concerned.
 */
#include "app/library/cards/LibraryGridRows.h"

#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "tests/app/library/list/LibraryListRig.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <algorithm>
#include <limits>

using app::LibraryGridRows;
using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

TEST(LibraryGridRows, ColumnsAreTheLeastWideColumnsThatFit)
{
    // The second column comes at exactly 416. Widths that make no sense, such as zero, a negative
    // number or NaN, still give one column, so a row can always hold a card.
    const std::pair<double, int> cases[] = {{223, 1}, {415, 1}, {416, 2}, {1000, 5}, {0, 1}, {-50, 1},
                                            {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto &[width, columns] : cases)
        EXPECT_EQ(LibraryGridRows::columnsFor(width), columns) << width;
}

// Five copies today and one yesterday, laid out in a grid.
struct GridRig : LibraryListRig {
    GridRig()
    {
        lib.text(u"old"_s, at(12, 9));
        for (int i = 0; i < 5; ++i)
            lib.text(u"copy %1"_s.arg(i), at(13, 9, i));
        // The copies go in before make(), so the list is already filled when the grid rows are
        // first laid out over it.
        make();
        rows.setListModel(list.get());
    }

    // The grid as text: "# Title" for a header, the cards' titles joined by spaces for a row.
    QStringList shown() const
    {
        QStringList lines;
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QModelIndex index = rows.index(row);
            if (index.data(LibraryGridRows::headerRole).toBool()) {
                lines.append(u"# "_s + index.data(LibraryGridRows::titleRole).toString());
                continue;
            }
            QStringList titles;
            for (const QVariant &card : index.data(LibraryGridRows::cardsRole).toList())
                titles.append(card.toMap().value(u"title"_s).toString());
            lines.append(titles.join(u' '));
        }
        return lines;
    }

    // Being a member of the derived struct, it is destroyed before the list it points to, which
    // belongs to the base.
    LibraryGridRows rows;
};

TEST(LibraryGridRows, GroupsGetAHeaderAndTheirCardsInRowsOfTheColumnCount)
{
    GridRig rig;
    // It stays attached for the whole test and checks the model's signals and indexes at each
    // change, printing what it finds as warnings.
    QAbstractItemModelTester tester(&rig.rows, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Until a width is set there is one column. The newest copy comes first, as the copies were
    // added with rising minutes.
    EXPECT_EQ(rig.shown(), (QStringList{u"# Today"_s, u"copy 4"_s, u"copy 3"_s, u"copy 2"_s, u"copy 1"_s,
                                        u"copy 0"_s, u"# Yesterday"_s, u"old"_s}));
    EXPECT_TRUE(rig.rows.index(0).data(LibraryGridRows::firstHeaderRole).toBool());
    // Row 6 is the header of Yesterday, after one header and five single cards. Only the very
    // first header is marked as such.
    EXPECT_FALSE(rig.rows.index(6).data(LibraryGridRows::firstHeaderRole).toBool());

    QSignalSpy resets(&rig.rows, &QAbstractItemModel::modelReset);
    rig.rows.setWidth(1000);
    EXPECT_EQ(rig.rows.columns(), 5);
    EXPECT_EQ(rig.shown(), (QStringList{u"# Today"_s, u"copy 4 copy 3 copy 2 copy 1 copy 0"_s, u"# Yesterday"_s, u"old"_s}));
    // A width that keeps the count keeps the rows.
    rig.rows.setWidth(1010);
    rig.rows.setWidth(440);
    // Five cards in two columns leave "copy 0" alone in its row: "old" belongs to the next group
    // and does not fill the gap.
    EXPECT_EQ(rig.shown(), (QStringList{u"# Today"_s, u"copy 4 copy 3"_s, u"copy 2 copy 1"_s, u"copy 0"_s,
                                        u"# Yesterday"_s, u"old"_s}));
    // One reset came from the step to five columns and one from the step to two. The width of 1010
    // still gives five, so it caused none.
    EXPECT_EQ(resets.size(), 2);

    // Sorted by name there are no groups to head.
    rig.model->setSort(vavi::VaviLibrarySort::name);
    // Without groups the cards run on across days, so "copy 4" and "old" now share a row.
    EXPECT_EQ(rig.shown(), (QStringList{u"copy 0 copy 1"_s, u"copy 2 copy 3"_s, u"copy 4 old"_s}));
}

TEST(LibraryGridRows, ACardFollowsSelectionAndPinsInItsRowOnly)
{
    GridRig rig;
    rig.rows.setWidth(440);
    const int listRow = rig.rowOfText(u"copy 1"_s);
    const int gridRow = rig.rows.gridRowOf(listRow);
    // Row 0 is the header, row 1 holds copies 4 and 3, and row 2 holds copies 2 and 1.
    ASSERT_EQ(gridRow, 2);
    QVariantMap card = rig.rows.card(listRow);
    EXPECT_EQ(card.value(u"row"_s).toInt(), listRow);
    EXPECT_FALSE(card.value(u"selected"_s).toBool());
    EXPECT_EQ(card.value(u"picture"_s).toMap().value(u"kind"_s), u"excerpt"_s);

    // The spies are set up before the selection so that they catch only what it causes.
    QSignalSpy changed(&rig.rows, &QAbstractItemModel::dataChanged);
    QSignalSpy resets(&rig.rows, &QAbstractItemModel::modelReset);
    QSignalSpy shown(&rig.rows, &LibraryGridRows::showRequested);
    rig.list->select(listRow);
    EXPECT_TRUE(rig.rows.card(listRow).value(u"selected"_s).toBool());
    // A signal covers a range from its first index to its last, so it is enough for one range to
    // include the card's row.
    const bool told = std::any_of(changed.cbegin(), changed.cend(), [&](const QList<QVariant> &signal) {
        return signal.at(0).toModelIndex().row() <= gridRow && signal.at(1).toModelIndex().row() >= gridRow;
    });
    EXPECT_TRUE(told) << "the card's row is told";
    EXPECT_EQ(resets.size(), 0);
    ASSERT_EQ(shown.size(), 1);
    // The request to bring the card into view carries the grid's row number, not the list's.
    EXPECT_EQ(shown.constFirst().at(0).toInt(), gridRow);

    rig.model->engine().boards().togglePin(*rig.list->itemAt(listRow));
    EXPECT_TRUE(rig.rows.card(listRow).value(u"pinned"_s).toBool());
    // "copy 2" sits in the same grid row, so this shows that the pin marks one card and not the
    // whole row.
    EXPECT_TRUE(rig.rows.card(rig.rowOfText(u"copy 2"_s)).value(u"pinned"_s).toBool() == false);
    EXPECT_TRUE(rig.rows.card(0).isEmpty()) << "a header is no card";
}

} // namespace
