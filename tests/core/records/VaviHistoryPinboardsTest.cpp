#include "platform/fake/FakeClock.h"
#include "tests/core/records/HistoryTestItems.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace historytest;
using namespace vavi;

namespace {

QList<int> boardNumbers(const VaviHistory &history)
{
    QList<int> numbers;
    for (const Pinboard &board : history.library.pinboards)
        numbers.append(static_cast<int>(board.id.data1) - 1000);
    return numbers;
}

TEST(VaviHistoryPinboards, AddPinboardAppendsAFreshEmptyBoard)
{
    VaviHistory history = historyOf({}, {board(0)});
    platform::FakeClock ids;
    const Pinboard first = history.addPinboard(u"Work"_s, u"red"_s, u"briefcase"_s, ids);
    const Pinboard second = history.addPinboard(u"Work"_s, u"red"_s, u"briefcase"_s, ids);
    EXPECT_NE(first.id, second.id);
    EXPECT_FALSE(first.id.isNull());
    EXPECT_EQ(history.library.pinboards.size(), 3);
    EXPECT_EQ(history.library.pinboards.at(1), first);
    EXPECT_EQ(history.library.pinboards.at(2), second);
    EXPECT_EQ(first.name, u"Work"_s);
    EXPECT_EQ(first.color, u"red"_s);
    EXPECT_EQ(first.symbol, u"briefcase"_s);
    EXPECT_TRUE(first.itemIDs.isEmpty());
}

TEST(VaviHistoryPinboards, MovePinboardsClampsTheTargetAndIgnoresABadSource)
{
    struct Case {
        qsizetype from;
        qsizetype to;
        QList<int> order;
    };
    const Case cases[] = {
        {0, 99, {1, 2, 0}}, {0, 2, {1, 2, 0}}, {0, 1, {1, 0, 2}}, {2, 0, {2, 0, 1}},
        {2, -5, {2, 0, 1}}, {1, 1, {0, 1, 2}}, {3, 0, {0, 1, 2}}, {-1, 0, {0, 1, 2}},
    };
    for (const Case &c : cases) {
        VaviHistory history = historyOf({}, {board(0), board(1), board(2)});
        history.movePinboards(c.from, c.to);
        EXPECT_EQ(boardNumbers(history), c.order) << c.from << " -> " << c.to;
    }
}

TEST(VaviHistoryPinboards, AddToPinboardPlacesTheIdOnceAndOnlyForKnownEntries)
{
    struct Case {
        const char *name;
        int entryNumber;
        int boardNumber;
        std::optional<qsizetype> position;
        QList<int> members;
    };
    const Case cases[] = {
        {"no position appends", 4, 0, std::nullopt, {1, 2, 3, 4}},
        {"negative position inserts at the start", 4, 0, -4, {4, 1, 2, 3}},
        {"position past the end appends", 4, 0, 99, {1, 2, 3, 4}},
        {"an id already on the board moves", 3, 0, 0, {3, 1, 2}},
        {"moving forward counts after removal", 1, 0, 2, {2, 3, 1}},
        {"an id already on the board moves to the end", 1, 0, std::nullopt, {2, 3, 1}},
        {"unknown entry changes nothing", 42, 0, 0, {1, 2, 3}},
        {"unknown board changes nothing", 4, 9, 0, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        VaviHistory history = historyOf({entry(1), entry(2), entry(3), entry(4)}, {board(0, {1, 2, 3}), board(0)});
        history.addToPinboard(idOf(c.entryNumber), board(c.boardNumber).id, c.position);
        EXPECT_EQ(numbersOf(history.library.pinboards.at(0).itemIDs), c.members) << c.name;
        EXPECT_TRUE(history.library.pinboards.at(1).itemIDs.isEmpty()) << c.name; // only the first board
    }
}

TEST(VaviHistoryPinboards, InsertRemovesRepeatsOfADecodedBoard)
{
    Pinboard decoded = board(0, {1, 2, 1, 1});
    decoded.insert(idOf(1), 1);
    EXPECT_EQ(numbersOf(decoded.itemIDs), (QList<int>{2, 1}));
}

TEST(VaviHistoryPinboards, RemoveAndMoveBetweenBoards)
{
    const VaviHistory start = historyOf({entry(1), entry(2)}, {board(0, {1, 2, 1}), board(1, {2}), board(0, {1})});
    struct Case {
        const char *name;
        std::function<void(VaviHistory &)> edit;
        QList<QList<int>> boards;
    };
    const Case cases[] = {
        {"remove takes every occurrence from the first board", [](VaviHistory &h) { h.removeFromPinboard(idOf(1), board(0).id); },
         {{2}, {2}, {1}}},
        {"remove from an unknown board", [](VaviHistory &h) { h.removeFromPinboard(idOf(1), board(7).id); },
         {{1, 2, 1}, {2}, {1}}},
        {"move to the end of the target", [](VaviHistory &h) { h.moveBetweenPinboards(idOf(1), board(0).id, board(1).id); },
         {{2}, {2, 1}, {1}}},
        {"move to a missing target only leaves the source",
         [](VaviHistory &h) { h.moveBetweenPinboards(idOf(2), board(1).id, board(7).id); }, {{1, 2, 1}, {}, {1}}},
        {"move of an id with no entry only leaves the source", [](VaviHistory &h) {
             h.library.pinboards[1].itemIDs.append(idOf(9));
             h.moveBetweenPinboards(idOf(9), board(1).id, board(0).id);
         }, {{1, 2, 1}, {2}, {1}}},
        {"remove pinboard takes every board with the id", [](VaviHistory &h) { h.removePinboard(board(0).id); },
         {{2}}},
        {"update changes the first board with the id",
         [](VaviHistory &h) { h.updatePinboard(board(0).id, [](Pinboard &b) { b.itemIDs.clear(); }); },
         {{}, {2}, {1}}},
    };
    for (const Case &c : cases) {
        VaviHistory history = start;
        c.edit(history);
        QList<QList<int>> boards;
        for (const Pinboard &b : std::as_const(history.library.pinboards))
            boards.append(numbersOf(b.itemIDs));
        EXPECT_EQ(boards, c.boards) << c.name;
        EXPECT_EQ(history.library.items, start.library.items) << c.name;
    }
}

} // namespace
