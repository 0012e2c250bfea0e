/*
 * Checks PinsAndBoards by itself, over an in-memory history, a fake pins source and a fake clock.
 * Each table case gets a fresh rig with one board, runs one action on it, and leaves its mark in
 * two places: the counters fed by the hooks, which the shared test body compares, and the model,
 * which the case's own check reads. The last test builds a second part without a pins source and
 * expects a toggle to leave no trace.
 */
#include "core/capture/engine/PinsAndBoards.h"

#include "core/records/VaviHistory.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakePinsSource.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

// The part over a model of two copies and shared pins in memory, without a store; what it asks
// of the rest of the engine is counted.
struct BoardsRig {
    // The clock moves on by 10 after each copy, so "newer" has the later date and stands at index
    // 0, "older" at index 1. The cases rely on this when they act on at(1).
    BoardsRig()
    {
        for (const QString &text : {u"older"_s, u"newer"_s}) {
            VaviItem item;
            item.id = clock->newID();
            item.text = text;
            item.fingerprint = text;
            item.date = clock->now();
            model.add(item);
            clock->advance(10);
        }
        // The hooks hold this rig's address, so the rig must stay where it was built for as long
        // as the part may call them.
        part = std::make_unique<PinsAndBoards>(pins, nullptr, model, clock,
                                               PinsAndBoards::Hooks{.changed = [this] { ++changed; },
                                                                    .enforceLimits = [this] { ++pruned; }});
    }
    VaviItem at(qsizetype index) const { return model.library.items.at(index); }
    QStringList texts() const
    {
        QStringList texts;
        for (const VaviItem &item : model.library.items)
            texts.append(item.plainText());
        return texts;
    }

    std::shared_ptr<platform::FakePinsSource> pins = std::make_shared<platform::FakePinsSource>();
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    VaviHistory model;
    // Declared after the model it works on, so that it is destroyed first.
    std::unique_ptr<PinsAndBoards> part;
    int changed = 0;
    int pruned = 0;
};

// Every change of the pins or the boards tells the engine once; only a board that goes asks
// for the model to be pruned, since its copies no longer keep themselves.
struct BoardCase {
    const char *name;
    // Has to cause exactly one changed call. Preparation that should not count must go round the
    // part, as the unpinning case does with the pins source.
    std::function<void(BoardsRig &, const QUuid &board)> act;
    std::function<void(const BoardsRig &, const QUuid &board)> check;
    // How many times the action should ask for pruning; cases that leave it out expect 0.
    int pruned = 0;
};

class PinsAndBoardsTest : public testing::TestWithParam<BoardCase> {};

TEST_P(PinsAndBoardsTest, ChangesTheModelAndTellsTheEngineOnce)
{
    BoardsRig rig;
    const QUuid board = rig.part->add(u"Work"_s, u"blue"_s, u"star"_s).id;
    // Adding the board went through the part too. Counting from zero leaves the 1 expected below
    // to the action alone; pruned is not reset, so adding a board must not have asked for pruning
    // either.
    rig.changed = 0;
    GetParam().act(rig, board);
    EXPECT_EQ(rig.changed, 1);
    EXPECT_EQ(rig.pruned, GetParam().pruned);
    GetParam().check(rig, board);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PinsAndBoardsTest,
    testing::Values(
        BoardCase{"pinning",
                  [](BoardsRig &rig, const QUuid &) { rig.part->togglePin(rig.at(1)); },
                  [](const BoardsRig &rig, const QUuid &) {
                      EXPECT_TRUE(rig.part->isPinned(rig.at(1).id));
                      // Pinning alone does not reorder the history.
                      EXPECT_EQ(rig.texts(), (QStringList{u"newer"_s, u"older"_s}));
                  }},
        BoardCase{"unpinningBringsTheCopyToTheTop",
                  [](BoardsRig &rig, const QUuid &) {
                      // Pinned at the source rather than by a first togglePin, whose own change
                      // would be counted along with the one under test.
                      rig.pins->pin(rig.at(1), std::nullopt);
                      rig.part->togglePin(rig.at(1));
                  },
                  [](const BoardsRig &rig, const QUuid &) {
                      EXPECT_TRUE(rig.part->pinnedIDs().isEmpty());
                      EXPECT_EQ(rig.texts(), (QStringList{u"older"_s, u"newer"_s}));
                      // "older" was dated two steps of 10 before the clock's present reading, so
                      // this holds only if unpinning gave the copy a new date.
                      EXPECT_EQ(rig.at(0).date, rig.clock->now());
                  }},
        BoardCase{"aPinTheHistoryLacksJoinsItOnTheBoard",
                  [](BoardsRig &rig, const QUuid &board) {
                      VaviItem pin;
                      pin.id = rig.clock->newID();
                      pin.text = u"only pinned"_s;
                      pin.fingerprint = u"only pinned"_s;
                      rig.part->addTo(pin, board);
                  },
                  [](const BoardsRig &rig, const QUuid &board) {
                      ASSERT_EQ(rig.part->itemsIn(board).size(), 1);
                      EXPECT_EQ(rig.part->itemsIn(board).constFirst().text, u"only pinned"_s);
                      // The two copies of the rig and the one that joined through addTo.
                      EXPECT_EQ(rig.model.library.items.size(), 3);
                  }},
        BoardCase{"aLongNameIsCutAtSixtyCharacters",
                  [](BoardsRig &rig, const QUuid &board) { rig.part->rename(board, QString(70, u'x')); },
                  [](const BoardsRig &rig, const QUuid &) {
                      EXPECT_EQ(rig.model.library.pinboards.constFirst().name, QString(60, u'x'));
                  }},
        BoardCase{"colour",
                  [](BoardsRig &rig, const QUuid &board) { rig.part->setColor(board, u"red"_s); },
                  [](const BoardsRig &rig, const QUuid &) {
                      EXPECT_EQ(rig.model.library.pinboards.constFirst().color, u"red"_s);
                  }},
        BoardCase{"deletingPrunes", [](BoardsRig &rig, const QUuid &board) { rig.part->remove(board); },
                  [](const BoardsRig &rig, const QUuid &) { EXPECT_TRUE(rig.model.library.pinboards.isEmpty()); },
                  1}),
    testenv::caseName);

TEST(PinsAndBoardsWithoutPinsTest, NothingIsPinnedAndNothingIsTold)
{
    BoardsRig rig;
    // Shares the rig's model and counter but has a null pins source. The rig's own part is not
    // called in this test, so a count other than 0 could only come from this one.
    PinsAndBoards part(nullptr, nullptr, rig.model, rig.clock,
                       PinsAndBoards::Hooks{.changed = [&rig] { ++rig.changed; }, .enforceLimits = {}});
    part.togglePin(rig.at(0));
    EXPECT_EQ(rig.changed, 0);
    EXPECT_FALSE(part.isPinned(rig.at(0).id));
    EXPECT_TRUE(part.pinnedIDs().isEmpty());
}

} // namespace
