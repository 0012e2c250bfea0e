/*
 * Runs PanelCards over a real panel model and engine. What is written through the cards lands in
 * the model or the engine, and what changes there comes back as derived strings and one signal per
 * group of properties. The tests therefore check both sides: the state behind the cards and the
 * signals sent. The last group starts from an engine that already has a problem and follows the
 * banner until it clears.
 */
#include "app/panel/cards/PanelCards.h"

#include "app/common/ViewText.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/app/panel/EngineProblemRig.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <cmath>

using app::PanelCards;
using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

class PanelCardsTest : public ::testing::Test {
protected:
    // The two texts share "invoice" and part after it, so "invoice" finds both and "invoice on"
    // only the first. The locale is fixed because the cards produce text for display.
    void SetUp() override
    {
        panel.copied(u"invoice one"_s, 60);
        panel.copied(u"invoice two"_s, 30);
        model = &panel.make();
        cards = std::make_unique<PanelCards>(*model, panel.engine());
        cards->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    PanelRig panel;
    vavi::VaviPanelModel *model = nullptr;
    // Built on references to the model and the engine, so it is declared after the panel and
    // destroyed before it.
    std::unique_ptr<PanelCards> cards;
};

// One field serves two queries. Writing while acting leaves the browse query alone; going back
// clears the action query and shows the browse query again.
TEST_F(PanelCardsTest, FieldWritesTheQueryOfTheMode)
{
    cards->setFieldText(u"invoice"_s);
    EXPECT_EQ(model->search().query(), u"invoice"_s);
    EXPECT_EQ(cards->countLine(), u"2 copies"_s);
    model->openActions();
    cards->setFieldText(u"upper"_s);
    EXPECT_EQ(model->actions().actionQuery(), u"upper"_s);
    EXPECT_EQ(model->search().query(), u"invoice"_s);
    EXPECT_EQ(cards->fieldText(), u"upper"_s);
    cards->back();
    EXPECT_EQ(cards->fieldText(), u"invoice"_s);
    EXPECT_EQ(model->actions().actionQuery(), QString());
}

TEST_F(PanelCardsTest, AnnouncesOnlyWhatChanged)
{
    // The spies start after the set-up, so they count only what the steps below cause.
    QSignalSpy pills(cards.get(), &PanelCards::pillsChanged);
    QSignalSpy bar(cards.get(), &PanelCards::barChanged);
    QSignalSpy count(cards.get(), &PanelCards::countChanged);
    QSignalSpy metrics(cards.get(), &PanelCards::metricsChanged);
    QSignalSpy field(cards.get(), &PanelCards::fieldTextChanged);
    cards->setFieldText(u"invoice on"_s);
    EXPECT_EQ(pills.count(), 0);
    EXPECT_EQ(metrics.count(), 0);
    // Typing changes the field alone; the rest of the bar stays as it was.
    EXPECT_GE(field.count(), 1);
    EXPECT_EQ(bar.count(), 0);
    EXPECT_EQ(cards->fieldText(), u"invoice on"_s);
    // The search narrows from 2 copies to 1, so the count line has really changed.
    EXPECT_EQ(count.count(), 1);
    EXPECT_EQ(cards->countLine(), u"1 copy"_s);

    cards->choosePill(u"images"_s);
    EXPECT_EQ(model->search().filter(), vavi::VaviFilter::images);
    EXPECT_EQ(pills.count(), 1);
    // The prompt names the filter.
    EXPECT_GE(bar.count(), 1);
    // An unknown pill name leaves the filter as it was, not reset to all.
    cards->choosePill(u"nonsense"_s);
    EXPECT_EQ(model->search().filter(), vavi::VaviFilter::images);
    // The change goes to the engine, not through the cards, and still has to reach them, exactly
    // once.
    panel.engine().updateSettings([](vavi::VaviSettings &s) { s.panel.size = vavi::VaviPanelSize::large; });
    EXPECT_EQ(metrics.count(), 1);
    EXPECT_EQ(cards->cardWidth(), 980);
}

TEST_F(PanelCardsTest, CloseAndOpenSettingsReachTheirHooks)
{
    QSignalSpy effects(cards.get(), &PanelCards::effectRequested);
    // Closing is only requested: the cards send an effect and leave it to the listener to act on
    // it.
    cards->close();
    ASSERT_EQ(effects.count(), 1);
    EXPECT_EQ(effects.at(0).at(0).value<vavi::VaviPanelEffect>(), vavi::VaviPanelEffect::close());
    // Unset, the settings hook does nothing.
    cards->openSettings();
    QList<vavi::VaviSettingsPage> pages;
    cards->setOpenSettings([&](vavi::VaviSettingsPage page) { pages.append(page); });
    cards->openSettings();
    // A single entry shows that the call made before the hook was set is not replayed later.
    EXPECT_EQ(pages, QList<vavi::VaviSettingsPage>{vavi::VaviSettingsPage::privacy});
}

TEST_F(PanelCardsTest, OddPauseEndsKeepTheCardsWhole)
{
    struct Case {
        const char *name;
        double until;
        QString banner;
        QString trailing;
    };
    // Not a number compares false with every time, so it counts as not paused, like an end long
    // past. The two far ends count as paused and get a label without a time.
    const Case cases[] = {
        {"not a number", std::nan(""), QString(), u"apps"_s},
        {"the year 4001", vavi::VaviEngine::distantFuture.secondsSinceReference, u"paused"_s, u"pause"_s},
        {"infinitely far", std::numeric_limits<double>::infinity(), u"paused"_s, u"pause"_s},
        {"long past", -1e300, QString(), u"apps"_s},
    };
    for (const Case &c : cases) {
        // Overwrites the end left by the previous row, so the rows do not affect each other.
        panel.engine().updateSettings([&](vavi::VaviSettings &s) { s.pausedUntil = kit::Date{c.until}; });
        EXPECT_EQ(cards->banner(), c.banner) << c.name;
        EXPECT_EQ(cards->trailing(), c.trailing) << c.name;
        // One more hour has to give a working pause from any start, even where the old end cannot
        // be added to.
        cards->choosePause(u"oneMoreHour"_s);
        EXPECT_TRUE(panel.engine().capture().isPaused()) << c.name;
        if (!c.banner.isEmpty()) {
            EXPECT_EQ(cards->pauseLabel(), u"Paused"_s) << c.name;
        }
    }
}

// The engine's problem is the banner while the engine has it, whatever else would show; once it
// clears, the banner goes.
class PanelCardsProblem : public ::testing::TestWithParam<problemtest::ProblemCase> {};

TEST_P(PanelCardsProblem, TheBannerSaysTheEnginesProblemUntilItClears)
{
    problemtest::ProblemRig rig(GetParam());
    // The cards are made after the problem exists, so they must read it when built and cannot rely
    // on a signal.
    PanelCards cards(*rig.model, *rig.rig.engine);
    ASSERT_EQ(rig.rig.engine->problem(), GetParam().problem());
    EXPECT_EQ(cards.banner(), u"problem"_s);
    EXPECT_EQ(cards.bannerTitle(), app::viewText(GetParam().problem()));
    EXPECT_EQ(cards.bannerMessage(), QString());
    EXPECT_EQ(cards.mainArea(), u"empty"_s);
    // Some problems have no way to clear in the test, and those cases end here.
    if (!GetParam().clear)
        return;
    // Connected after the first checks, so it counts the clearing alone.
    QSignalSpy changed(&cards, &PanelCards::bannerChanged);
    ASSERT_TRUE(rig.clearProblem(GetParam()));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(cards.banner(), QString());
    EXPECT_EQ(cards.bannerTitle(), QString());
}

INSTANTIATE_TEST_SUITE_P(Engine, PanelCardsProblem, ::testing::ValuesIn(problemtest::problemCases()),
                         testenv::caseName);

} // namespace
