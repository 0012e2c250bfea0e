/*
 * Tests the timed removal of a panel notice on a schedule that is moved by hand, so no test really
 * waits. The fade object follows the model's notices and clears a fading one after 1.6, counted
 * from that notice's own start.
 */
#include "app/panel/cards/NoticeFade.h"

#include "tests/core/models/PanelRig.h"

using app::NoticeFade;
using namespace Qt::StringLiterals;
using namespace paneltest;
using Fade = vavi::VaviPanelModel::NoticeFade;

namespace {

class NoticeFadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        model = &panel.make();
        fade = std::make_unique<NoticeFade>(*model, &panel.schedule);
    }

    PanelRig panel;
    vavi::VaviPanelModel *model = nullptr;
    std::unique_ptr<NoticeFade> fade;
};

TEST_F(NoticeFadeTest, FadingNoticeGoesAfterItsTime)
{
    model->say(u"Copied"_s, Fade::fades);
    panel.schedule.advance(1.59);
    EXPECT_EQ(model->notice(), std::optional(u"Copied"_s));
    // 1.59 + 0.01 reaches the limit exactly.
    panel.schedule.advance(0.01);
    EXPECT_EQ(model->notice(), std::nullopt);
}

TEST_F(NoticeFadeTest, NewerNoticeSurvivesTheOlderOnesFade)
{
    model->say(u"Copied"_s, Fade::fades);
    panel.schedule.advance(1.0);
    model->say(u"Pinned"_s, Fade::fades);
    // The clock is now at 1.6, when the first notice was due, but the second is only 0.6 old.
    panel.schedule.advance(0.6);
    EXPECT_EQ(model->notice(), std::optional(u"Pinned"_s));
    panel.schedule.advance(1.0);
    EXPECT_EQ(model->notice(), std::nullopt);
}

TEST_F(NoticeFadeTest, NoticeThatStaysIsNeverCleared)
{
    model->say(u"Copied"_s, Fade::fades);
    panel.schedule.advance(0.5);
    model->say(u"Can’t paste here"_s, Fade::stays);
    panel.schedule.advance(10);
    EXPECT_EQ(model->notice(), std::optional(u"Can’t paste here"_s));
}

TEST_F(NoticeFadeTest, GoneFadeClearsNothing)
{
    model->say(u"Copied"_s, Fade::fades);
    // Destroying the fade has to cancel its pending step.
    fade.reset();
    panel.schedule.advance(2);
    EXPECT_EQ(model->notice(), std::optional(u"Copied"_s));
}

} // namespace
