/*
 * Checks how a pinboard's cards are laid out and kept in order as model rows. Copies go into the
 * engine and onto a board, the view model shows that board, and the list model built from it feeds
 * the cards. Changes are made on the view model and settled before the rows are read back. The
 * grid's rows serve as a yardstick for the text under a card.
 */
#include "app/library/pinboard/PinboardCards.h"

#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "tests/app/library/list/LibraryListRig.h"

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using app::PinboardCards;
using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

TEST(PinboardCards, ColumnsAreTheLeastWideColumnsThatFit)
{
    // The step lies between 483 and 484, so both sides are tried. A negative width still gives one
    // column.
    for (const auto &[width, columns] : {std::pair{257.0, 1}, std::pair{483.0, 1}, std::pair{484.0, 2},
                                         std::pair{1000.0, 4}, std::pair{-5.0, 1}})
        EXPECT_EQ(PinboardCards::columnsFor(width), columns) << width;
}

TEST(PinboardCards, OneCopyTakingAnotherPlaceIsAMoveAndTheLineLeavesOutTheTime)
{
    LibraryListRig rig;
    QList<vavi::VaviItem> copies;
    for (const QString &text : {u"one"_s, u"two"_s, u"three"_s})
        copies.append(rig.lib.text(text, at(13, 9, int(copies.size()))));
    const vavi::Pinboard board = rig.lib.engine().boards().add(u"Work"_s, u"blue"_s, u"star.fill"_s);
    for (const vavi::VaviItem &copy : copies)
        rig.lib.engine().boards().addTo(copy, board.id);
    rig.make();
    rig.model->setSection(vavi::VaviLibrarySection::pinboard(board.id));
    librarytest::LibraryRig::settle();

    PinboardCards cards;
    // Attached before the list model is set, so the first filling is checked too. Warning mode
    // logs a broken model rule without failing the test.
    QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::Warning);
    cards.setListModel(rig.list.get());
    const auto titles = [&] {
        QStringList shown;
        for (int row = 0; row < cards.rowCount(); ++row)
            shown.append(cards.index(row).data(PinboardCards::cardRole).toMap().value(u"title"_s).toString());
        return shown;
    };
    EXPECT_EQ(titles(), (QStringList{u"one"_s, u"two"_s, u"three"_s}));
    const QString line = cards.index(0).data(PinboardCards::cardRole).toMap().value(u"line"_s).toString();
    app::LibraryGridRows grid;
    grid.setListModel(rig.list.get());
    const QString gridLine = grid.card(0).value(u"line"_s).toString();
    EXPECT_TRUE(gridLine.startsWith(line) && gridLine.size() > line.size())
        << "the grid's line with its time, the board's without: " << gridLine.toStdString();

    // Made after the cards are filled, so the first filling is not counted.
    QSignalSpy moved(&cards, &QAbstractItemModel::rowsMoved);
    QSignalSpy reset(&cards, &QAbstractItemModel::modelReset);
    // From one, two, three the first step gives two, three, one and the second three, two, one:
    // two moves and no reset.
    for (const auto &[copy, position] : {std::pair{0, 2}, std::pair{2, 0}}) {
        rig.model->pinboards().moveOnPinboard(copies.at(copy).id, board.id, position);
        librarytest::LibraryRig::settle();
    }
    EXPECT_EQ(titles(), (QStringList{u"three"_s, u"two"_s, u"one"_s}));
    EXPECT_EQ(moved.size(), 2);
    EXPECT_EQ(reset.size(), 0);
    EXPECT_EQ(cards.index(2).data(PinboardCards::copyIDRole).toString(),
              copies.at(0).id.toString(QUuid::WithoutBraces).toUpper());

    rig.model->setQuery(u"t"_s);
    librarytest::LibraryRig::settle();
    EXPECT_EQ(titles(), (QStringList{u"three"_s, u"two"_s}));
}

} // namespace
