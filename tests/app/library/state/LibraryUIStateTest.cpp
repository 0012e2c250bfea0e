/*
 * Checks the state the library's views share: request counters, the board being renamed and the
 * grid's column count.
 */
#include "app/library/state/LibraryUIState.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using app::LibraryUIState;

namespace {

TEST(LibraryUIState, CountersGrowWithEverySignalAndBoardsAnnounceOnlyChanges)
{
    LibraryUIState ui;
    EXPECT_EQ(ui.gridColumns(), 5);
    QSignalSpy focus(&ui, &LibraryUIState::focusSearchChanged);
    QSignalSpy actions(&ui, &LibraryUIState::showActionsChanged);
    QSignalSpy renaming(&ui, &LibraryUIState::renamingBoardChanged);
    // Two requests in a row must both be heard: a counter goes from 1 to 2 and signals again,
    // where a flag already set would stay silent.
    ui.raiseFocusSearch();
    ui.raiseFocusSearch();
    ui.raiseShowActions();
    EXPECT_EQ(ui.focusSearch(), 2);
    EXPECT_EQ(focus.count(), 2);
    EXPECT_EQ(ui.showActions(), 1);
    EXPECT_EQ(actions.count(), 1);

    const QUuid board = QUuid::createUuid();
    ui.setRenamingBoard(board);
    // The same id again is no change and sends no signal.
    ui.setRenamingBoard(board);
    EXPECT_EQ(renaming.count(), 1);
    // A view that ends renaming writes a null id, which reads as none.
    ui.setProperty("renamingBoard", QUuid());
    EXPECT_EQ(ui.renamingBoard(), std::nullopt);
    EXPECT_EQ(renaming.count(), 2);

    ui.setProperty("gridColumns", 4);
    EXPECT_EQ(ui.gridColumns(), 4);
}

} // namespace
