/*
 * Drives KeepAwakeHold against fake inhibitors that log their calls and can refuse or answer late.
 * A table takes the hold from one mode to another and compares the calls; further tests cover
 * pretending, where the mode is kept without asking the system, the release on destruction, and
 * late answers. The hold releases first and asks afterwards, so two inhibitions do not exist
 * together, at the price that a refusal leaves none.
 */
#include "kit/widgets/focus/KeepAwakeHold.h"
#include "platform/fake/FakeSleepInhibitors.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

using kit::KeepAwakeHold;
using Mode = kit::KeepAwakeMode;

TEST(KeepAwakeHold, HoldsAtMostOneInhibitionAndReleasesBeforeChanging)
{
    // `held` is the mode before the step, and the fields from `refused` on are what is expected
    // after it. `after` is set without `real` only while the hold pretends: it has a mode, but no
    // inhibition stands behind it.
    struct Row {
        const char *name;
        bool pretends;
        std::optional<Mode> held;
        std::optional<Mode> requested;
        bool grants;
        bool refused;
        std::optional<Mode> after;
        bool real;
        QStringList calls;
    };
    const Row rows[] = {
        {"idle to display", false, std::nullopt, Mode::display, true, false, Mode::display, true, {u"inhibit display Pellmar"_s}},
        {"same mode again", false, Mode::display, Mode::display, true, false, Mode::display, true, {}},
        {"display then system", false, Mode::display, Mode::system, true, false, Mode::system, true,
         {u"release display Pellmar"_s, u"inhibit system Pellmar"_s}},
        {"system then display", false, Mode::system, Mode::display, true, false, Mode::display, true,
         {u"release system Pellmar"_s, u"inhibit display Pellmar"_s}},
        {"nothing while idle", false, std::nullopt, std::nullopt, true, false, std::nullopt, false, {}},
        {"nothing while held", false, Mode::system, std::nullopt, true, false, std::nullopt, false, {u"release system Pellmar"_s}},
        {"refused", false, std::nullopt, Mode::system, false, true, std::nullopt, false, {u"refused system Pellmar"_s}},
        {"refused after another mode", false, Mode::display, Mode::system, false, true, std::nullopt, false,
         {u"release display Pellmar"_s, u"refused system Pellmar"_s}},
        {"pretending asks nothing", true, std::nullopt, Mode::system, false, false, Mode::system, false, {}},
    };
    for (const Row &row : rows) {
        platform::FakeSleepInhibitors inhibitors;
        KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
        hold.setPretends(row.pretends);
        hold.hold(row.held);
        inhibitors.clearCalls();
        // Refusal is switched on only here, so the starting mode is granted, and the log was just
        // cleared, so `calls` lists the second request alone.
        inhibitors.grants = row.grants;
        hold.hold(row.requested);
        EXPECT_EQ(hold.isRefused(), row.refused) << row.name;
        EXPECT_EQ(hold.held(), row.after) << row.name;
        EXPECT_EQ(hold.isHolding(), row.after.has_value()) << row.name;
        EXPECT_EQ(hold.isReal(), row.real) << row.name;
        EXPECT_EQ(inhibitors.calls(), row.calls) << row.name;
        EXPECT_EQ(inhibitors.held(), row.real ? 1 : 0) << row.name;
    }
}

TEST(KeepAwakeHold, PretendingTurnsTheHoldRealAndBack)
{
    platform::FakeSleepInhibitors inhibitors;
    KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
    hold.setPretends(true);
    EXPECT_TRUE(inhibitors.calls().isEmpty());
    // Pretending keeps the mode without a call. Leaving it asks for that mode and going back
    // releases it, which makes the two calls checked below.
    hold.hold(Mode::system);
    hold.setPretends(false);
    EXPECT_TRUE(hold.isReal());
    hold.setPretends(true);
    EXPECT_FALSE(hold.isReal());
    EXPECT_EQ(hold.held(), Mode::system);
    EXPECT_EQ(inhibitors.calls(), (QStringList{u"inhibit system Pellmar"_s, u"release system Pellmar"_s}));

    inhibitors.grants = false;
    // Leaving the pretence has to ask the system, and a refusal there drops the mode as well.
    hold.setPretends(false);
    EXPECT_FALSE(hold.isHolding());
    EXPECT_TRUE(hold.isRefused());
}

TEST(KeepAwakeHold, DestroyedHoldGivesBackItsInhibition)
{
    platform::FakeSleepInhibitors inhibitors;
    {
        KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
        hold.hold(Mode::display);
        EXPECT_EQ(inhibitors.held(), 1);
    }
    EXPECT_EQ(inhibitors.held(), 0);
}

// The system answers later, as a service on the bus does: the hold neither waits for it nor
// ever holds two inhibitions, and what comes for a hold that is gone goes back.
TEST(KeepAwakeHold, AnswersThatComeLater)
{
    platform::FakeSleepInhibitors inhibitors;
    inhibitors.answersAtOnce = false;
    {
        KeepAwakeHold hold(u"Pellmar"_s, inhibitors);
        QSignalSpy answers(&hold, &KeepAwakeHold::changed);
        hold.hold(Mode::display);
        EXPECT_EQ(hold.held(), Mode::display);
        EXPECT_TRUE(hold.isAsking());
        EXPECT_FALSE(hold.isReal());
        // A change of mind while the system has not answered asks only once it has.
        hold.hold(Mode::system);
        EXPECT_EQ(inhibitors.waiting(), 1);
        inhibitors.answerAll();
        EXPECT_EQ(inhibitors.calls(), (QStringList{u"inhibit display Pellmar"_s, u"release display Pellmar"_s}));
        EXPECT_EQ(answers.count(), 0);
        // The first answer was for display, which was no longer wanted: it was given back, system
        // was asked for, and no signal was sent. Only this second answer makes the hold real and
        // emits changed.
        inhibitors.answerAll();
        EXPECT_TRUE(hold.isReal());
        EXPECT_EQ(hold.held(), Mode::system);
        EXPECT_EQ(answers.count(), 1);
        EXPECT_EQ(inhibitors.held(), 1);

        // A refusal that comes later lets the mode go and is told.
        inhibitors.clearCalls();
        inhibitors.grants = false;
        // The system inhibition is released at once, before the answer about display, so nothing
        // is held in the meantime.
        hold.hold(Mode::display);
        EXPECT_EQ(inhibitors.held(), 0);
        inhibitors.answerAll();
        EXPECT_TRUE(hold.isRefused());
        EXPECT_FALSE(hold.isHolding());
        EXPECT_EQ(answers.count(), 2);

        inhibitors.grants = true;
        // A new request clears the refusal without waiting for its answer. It is still unanswered
        // when the hold is destroyed at the end of the scope.
        hold.hold(Mode::system);
        EXPECT_FALSE(hold.isRefused());
        inhibitors.clearCalls();
    }
    inhibitors.answerAll();
    EXPECT_EQ(inhibitors.calls(), (QStringList{u"inhibit system Pellmar"_s, u"release system Pellmar"_s}));
    EXPECT_EQ(inhibitors.held(), 0);
}

} // namespace
