/*
 * Checks the two ways a card's drop target changes a board: enter() for a card of the page passing
 * over it and place() for a copy handed in by id. The target is told the model, the board, its own
 * card and the dragged card beforehand, and the results are read from the engine. Ids that lead
 * nowhere must leave the board as it was.
 */
#include "app/library/pinboard/ReorderDrop.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "tests/core/models/LibraryRig.h"

#include <gtest/gtest.h>

using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

// A board of four copies, "1" to "4" in that order, and a fifth copy "5" elsewhere in the
// history.
class ReorderDropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 1; n <= 5; ++n)
            copies.append(lib.text(QString::number(n), at(13, 9, n)));
        board = lib.engine().boards().add(u"Work"_s, u"blue"_s, u"star.fill"_s);
        for (int n = 0; n < 4; ++n)
            lib.engine().boards().addTo(copies.at(n), board.id);
        drop.setModelObject(model.get());
        drop.setBoard(board.id.toString(QUuid::WithoutBraces).toUpper());
    }

    // The form in which the cards give out their copy ids: without braces and in capitals.
    static QString idOf(const vavi::VaviItem &item) { return item.id.toString(QUuid::WithoutBraces).toUpper(); }
    QString order() const { return librarytest::textsOf(lib.rig.engine->boards().itemsIn(board.id)).join(u',');
    }

    librarytest::LibraryRig lib;
    std::unique_ptr<vavi::VaviLibraryViewModel> model = lib.viewModel();
    QList<vavi::VaviItem> copies;
    vavi::Pinboard board;
    app::ReorderDrop drop;
};

// Both numbers are indexes into the fixture's copies. As the board is reset before each step, they
// are also places on the board.
struct Step {
    int dragged;
    int onto;
    QString order;
};

TEST_F(ReorderDropTest, EnteringACardMovesTheDraggedCopyToItsPlace)
{
    // Dragging "1" onto "3" gives it the third place, and "4" onto "2" the second. A card entering
    // itself moves nothing and reports false.
    for (const Step &step : {Step{0, 2, u"2,3,1,4"_s}, Step{3, 1, u"1,4,2,3"_s}, Step{1, 1, u"1,2,3,4"_s}}) {
        lib.engine().boards().update(board.id, [&](vavi::Pinboard &b) {
            b.itemIDs = {copies.at(0).id, copies.at(1).id, copies.at(2).id, copies.at(3).id};
        });
        drop.setItem(idOf(copies.at(step.onto)));
        drop.setDragging(idOf(copies.at(step.dragged)));
        EXPECT_EQ(drop.enter(), step.dragged != step.onto);
        EXPECT_EQ(order(), step.order) << step.dragged << " onto " << step.onto;
    }

    drop.setDragging({});
    EXPECT_FALSE(drop.enter()) << "no card of the page is dragged";
    // The dragged copy is on the board this time, but the card it enters belongs to "5", which is
    // not.
    drop.setDragging(idOf(copies.at(0)));
    drop.setItem(idOf(copies.at(4)));
    EXPECT_FALSE(drop.enter()) << "a card no longer on the board";
    EXPECT_EQ(order(), u"1,2,3,4"_s);
}

TEST_F(ReorderDropTest, ACopyFromElsewhereLandsInFrontOfTheCard)
{
    drop.setItem(idOf(copies.at(2)));
    drop.place(idOf(copies.at(4)));
    EXPECT_EQ(order(), u"1,2,5,3,4"_s);
    // The card is still that of "3", now in the fourth place. "1" takes that place, so it ends up
    // behind "3" and not in front of it.
    drop.place(idOf(copies.at(0)));
    EXPECT_EQ(order(), u"2,5,3,1,4"_s) << "a copy on the board already moves to the card's place, never doubles";

    for (const QString &bad : {u""_s, u"not a copy"_s, u"{00000000-0000-0000-0000-000000000009}"_s})
        drop.place(bad);
    EXPECT_EQ(order(), u"2,5,3,1,4"_s);

    // The drop target still holds the id of the removed board.
    lib.engine().boards().remove(board.id);
    drop.place(idOf(copies.at(3)));
    drop.setDragging(idOf(copies.at(0)));
    EXPECT_FALSE(drop.enter());
    EXPECT_TRUE(lib.engine().pinboards().isEmpty()) << "a vanished board is not made again";
}

} // namespace
