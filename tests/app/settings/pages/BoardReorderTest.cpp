/*
 * Checks how dragging a pinboard over the rows of other boards changes the engine's board order. A
 * BoardReorder is a short-lived object for one row, built from that row's board id, the engine and
 * a shared optional id naming the dragged board. The optional carries the drag from row to row:
 * dropEntered reads it and moves the board, and performDrop empties it without moving anything.
 */
#include "app/settings/pages/BoardReorder.h"

#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "tests/core/capture/EngineRig.h"

#include <gtest/gtest.h>

using app::BoardReorder;
using namespace Qt::StringLiterals;

namespace {

// Four boards A, B, C, D on a real engine; names stand for ids.
struct Boards {
    Boards()
    {
        for (const QString &name : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
            rig.engine->boards().add(name, u"red"_s, u"link"_s);
    }
    QUuid id(const QString &name) const
    {
        for (const vavi::Pinboard &board : rig.engine->pinboards())
            if (board.name == name)
                return board.id;
        return {};
    }
    QString order() const
    {
        QString out;
        for (const vavi::Pinboard &board : rig.engine->pinboards())
            out += board.name;
        return out;
    }

    enginetest::Rig rig;
};

TEST(BoardReorderTest, EnteringARowPutsTheDraggedBoardInItsPlace)
{
    struct Case {
        const char *dragged;
        const char *entered;
        const char *order;
    };
    // The dragged board takes the index the entered one had, so it lands after that board when
    // moving down and before it when moving up. A (index 0) onto C (index 2) gives BCAD, with A
    // now at 2; D (index 3) onto B (index 1) gives ADBC.
    const Case cases[] = {
        {"A", "C", "BCAD"},
        {"D", "B", "ADBC"},
        {"A", "A", "ABCD"},
        {nullptr, "C", "ABCD"},
    };
    for (const Case &c : cases) {
        Boards boards;
        std::optional<QUuid> dragging;
        if (c.dragged)
            dragging = boards.id(QString::fromLatin1(c.dragged));
        BoardReorder(boards.id(QString::fromLatin1(c.entered)), *boards.rig.engine, dragging).dropEntered();
        EXPECT_EQ(boards.order(), QString::fromLatin1(c.order)) << c.entered;
        // Entering a row leaves the drag open, so the next row entered can move the same board
        // again.
        EXPECT_EQ(dragging.has_value(), c.dragged != nullptr);
    }
}

TEST(BoardReorderTest, PassingOverRowsMovesOncePerRowAndTheDropOnlyEndsTheDrag)
{
    Boards boards;
    std::optional<QUuid> dragging = boards.id(u"A"_s);
    // Makes a fresh object per call, but all of them refer to the same `dragging`, so the drag
    // outlives each one.
    const auto reorder = [&](const char *name) {
        return BoardReorder(boards.id(QString::fromLatin1(name)), *boards.rig.engine, dragging);
    };
    reorder("B").dropEntered();
    EXPECT_EQ(boards.order(), u"BACD"_s);
    // The dragged row is now where the pointer is: entering it changes nothing.
    reorder("A").dropEntered();
    reorder("C").dropEntered();
    EXPECT_EQ(boards.order(), u"BCAD"_s);
    EXPECT_EQ(reorder("D").dropUpdated(), BoardReorder::Proposal::move);
    EXPECT_EQ(reorder("A").dropUpdated(), BoardReorder::Proposal::move);
    EXPECT_TRUE(reorder("A").validateDrop());
    EXPECT_TRUE(reorder("A").performDrop());
    EXPECT_EQ(dragging, std::nullopt);
    EXPECT_EQ(boards.order(), u"BCAD"_s);
    // A drop that no row drag started takes nothing and moves nothing.
    EXPECT_TRUE(reorder("D").performDrop());
    EXPECT_EQ(boards.order(), u"BCAD"_s);
}

TEST(BoardReorderTest, ABoardDeletedMidDragMovesNothing)
{
    Boards boards;
    std::optional<QUuid> dragging = boards.id(u"A"_s);
    // Looked up while C still exists, because id() searches the current boards and would return a
    // null id after the removal.
    const QUuid c = boards.id(u"C"_s);
    boards.rig.engine->boards().remove(*dragging);
    BoardReorder(c, *boards.rig.engine, dragging).dropEntered();
    EXPECT_EQ(boards.order(), u"BCD"_s);
    // And the entered row's board gone: nothing either.
    dragging = boards.id(u"B"_s);
    boards.rig.engine->boards().remove(c);
    BoardReorder(c, *boards.rig.engine, dragging).dropEntered();
    EXPECT_EQ(boards.order(), u"BD"_s);
}

} // namespace
