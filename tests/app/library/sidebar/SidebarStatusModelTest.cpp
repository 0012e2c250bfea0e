/*
 * Checks how the sidebar's status turns the engine's pause, pasteboard access and problem into a
 * dot, a text and one control. StatusRig builds the model over a fake engine and joins the three
 * into one string, so that a case compares them together. The table tests put the engine in a
 * state and read the result; the others pause, resume and allow through the model itself. Windows
 * the model asks for are recorded in order instead of opened.
 */
#include "app/library/sidebar/SidebarStatusModel.h"

#include "app/common/ViewText.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/VaviEngine.h"
#include "tests/app/panel/EngineProblemRig.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using app::SidebarStatusModel;
using namespace Qt::StringLiterals;

namespace {

// A fixed instant, so that the table can give each pause's end as an offset from it.
constexpr kit::Date start{726000000.0};

// The status over an engine of fakes on a clock and scheduler moved by hand.
struct StatusRig {
    // The callbacks capture `this`, so a rig has to stay where it was built.
    StatusRig()
    {
        engine.clock->setNow(start);
        status = std::make_unique<SidebarStatusModel>(SidebarStatusModel::Services{
            .engine = *engine.engine,
            .scheduler = *engine.scheduler,
            .now = [this] { return engine.clock->now(); },
            .calendar = vavi::Calendar{},
            .openSettings = [this] { opened.append(u"settings"_s); },
            .openPrivacySettings = [this] { opened.append(u"privacy"_s); },
        });
    }
    void deny()
    {
        engine.pasteboard->setAccess(vavi::VaviPasteboardAccess::denied);
        // The access was changed on the fake pasteboard behind the engine's back, so the capture
        // loop is asked to read it again.
        engine.engine->capture().refreshAccess();
    }
    QString shown() const { return status->dot() + u" | "_s + status->text() + u" | "_s + status->control(); }

    // Declared before `status`, which holds references into it, and so destroyed after it.
    enginetest::Rig engine;
    QStringList opened;
    std::unique_ptr<SidebarStatusModel> status;
};

struct PauseCase {
    const char *name;
    std::optional<double> endsIn; // seconds from now; none: not paused
    bool denied;
    QString expected;
};

void PrintTo(const PauseCase &row, std::ostream *out)
{
    *out << row.name;
}

class SidebarStatusTest : public ::testing::TestWithParam<PauseCase> {};

TEST_P(SidebarStatusTest, ShowsThePauseBeforeTheAccess)
{
    StatusRig rig;
    if (GetParam().denied)
        rig.deny();
    // An end of -60 is already past when it is set and counts as no pause, so that row shows the
    // denied access.
    if (GetParam().endsIn)
        rig.engine.engine->capture().pause(start.adding(*GetParam().endsIn));
    EXPECT_EQ(rig.shown(), GetParam().expected);
}

// A running pause hides a denied access. Thirty seconds read as 1 min and not 0, 119 * 60 s still
// reads in minutes, 3 * 3600 s reads as 3 h, and a year drops the time altogether.
INSTANTIATE_TEST_SUITE_P(
    States, SidebarStatusTest,
    ::testing::Values(PauseCase{"saving", std::nullopt, false, u"green | Saving copies | pause"_s},
                      PauseCase{"denied", std::nullopt, true, u"grey | Not allowed to read copies | allow"_s},
                      PauseCase{"paused and denied", 600, true, u"orange | Paused \u00B7 10 min | resume"_s},
                      PauseCase{"thirty seconds", 30, false, u"orange | Paused \u00B7 1 min | resume"_s},
                      PauseCase{"119 minutes", 119 * 60, false, u"orange | Paused \u00B7 119 min | resume"_s},
                      PauseCase{"three hours", 3 * 3600, false, u"orange | Paused \u00B7 3 h | resume"_s},
                      PauseCase{"a year", 365 * 86400.0, false, u"orange | Paused | resume"_s},
                      PauseCase{"in the past", -60, true, u"grey | Not allowed to read copies | allow"_s}),
    testenv::caseName);

TEST(SidebarStatusModel, AnEndedPauseShowsAtTheNextTickWhileShown)
{
    StatusRig rig;
    rig.status->pauseForAnHour();
    EXPECT_EQ(rig.status->control(), u"resume"_s);
    rig.status->setShown(true);
    // One second short of the 3600 the pause lasts.
    rig.engine.scheduler->advance(3599);
    EXPECT_EQ(rig.status->control(), u"resume"_s) << "the hour is not over before its end";
    // The tick at the hour's end shows it, with no other change.
    rig.engine.scheduler->advance(1);
    EXPECT_EQ(rig.shown(), u"green | Saving copies | pause"_s);

    // Hidden, no tick refreshes it.
    rig.status->pauseForAnHour();
    rig.status->setShown(false);
    // 7200 s is twice the pause, so "resume" is still there because nothing refreshed the status,
    // not because the pause goes on.
    rig.engine.scheduler->advance(7200);
    EXPECT_EQ(rig.status->control(), u"resume"_s);
}

TEST(SidebarStatusModel, ControlsActOnTheEngine)
{
    StatusRig rig;
    rig.status->pauseUntilResumed();
    EXPECT_EQ(rig.status->text(), u"Paused"_s);
    // Denied while paused: the access shows only once `resume` ends the pause, and it does so
    // without a tick.
    rig.deny();
    rig.status->resume();
    EXPECT_EQ(rig.shown(), u"grey | Not allowed to read copies | allow"_s);
    rig.status->allow();
    rig.status->openSettings();
    // `allow` leads to the privacy settings and `openSettings` to the general ones, in the order
    // of the calls.
    EXPECT_EQ(rig.opened, (QStringList{u"privacy"_s, u"settings"_s}));
    EXPECT_EQ(rig.status->settingsHint(), u"Ctrl+,"_s);
    EXPECT_EQ(rig.status->settingsHelp(), u"Open Settings (Ctrl+,)"_s);
}

// The engine's problem (a locked keyring, a failed save, a history moved aside) is said where
// the saving status sits, in the panel's words and never beside a green dot, until it clears.
class SidebarStatusProblem : public ::testing::TestWithParam<problemtest::ProblemCase> {};

TEST_P(SidebarStatusProblem, SaysTheEnginesProblemUntilItClears)
{
    problemtest::ProblemRig rig(GetParam());
    SidebarStatusModel status(SidebarStatusModel::Services{
        .engine = *rig.rig.engine,
        .scheduler = *rig.rig.scheduler,
        .now = [&] { return rig.rig.clock->now(); },
        .calendar = vavi::Calendar{},
        .openSettings = {},
        .openPrivacySettings = {},
    });
    // Makes sure the rig really brought the problem about before its text is compared.
    ASSERT_EQ(rig.rig.engine->problem(), GetParam().problem());
    EXPECT_EQ(status.dot() + u" | "_s + status.text(), u"grey | "_s + app::viewText(GetParam().problem()));
    // A case without a `clear` step ends here, with the problem still standing.
    if (!GetParam().clear)
        return;
    ASSERT_TRUE(rig.clearProblem(GetParam()));
    // The same model is read again with no call on it in between, so it has to follow the engine
    // by itself.
    EXPECT_EQ(status.dot() + u" | "_s + status.text(), u"green | Saving copies"_s);
}

INSTANTIATE_TEST_SUITE_P(Engine, SidebarStatusProblem, ::testing::ValuesIn(problemtest::problemCases()),
                         testenv::caseName);

} // namespace
