/*
 * Checks that moving an app::PanelModelBinding to another panel model cuts the receiver's
 * connections to the first one. Each case supplies a way to listen and a change that is heard. The
 * test applies both to the first model, binds the second, repeats the change on the first and
 * expects the count to stay at 1.
 */
#include "app/panel/list/PanelModelBinding.h"

#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace paneltest;

namespace {

// One thing a view's helper hears of the panel model it follows, the model itself or one of its
// parts, and a change that announces it.
struct BindingSender {
    const char *name;
    // Connects with the receiver as context object, which is what ties the connection to it and
    // lets it be cut without a stored handle.
    std::function<void(VaviPanelModel &model, QObject &receiver, int &heard)> listen;
    std::function<void(VaviPanelModel &model)> change;
};

class PanelModelBindingDrops : public testing::TestWithParam<BindingSender> {};

TEST_P(PanelModelBindingDrops, TakingAnotherModelStopsHearingTheFirst)
{
    PanelRig panel;
    // The paste stack case takes the first search result, so there must be at least one copy.
    panel.copied(u"invoice"_s);
    VaviPanelModel &first = panel.make();
    // Shares the engine, the schedule and the calendar with the first model, so the two differ in
    // identity only.
    VaviPanelModel second(panel.engine(), [clock = panel.rig.rig.clock] { return clock->now(); }, &panel.schedule,
                          panel.calendar);
    // Declared after both models, so it and its connections are gone before they are.
    QObject receiver;
    int heard = 0;
    app::PanelModelBinding binding;
    ASSERT_TRUE(binding.set(&first, &receiver));
    // Setting the same model again reports no change, which tells a caller that there is nothing
    // to reconnect.
    EXPECT_FALSE(binding.set(&first, &receiver)) << "the model followed already";

    GetParam().listen(first, receiver, heard);
    GetParam().change(first);
    // Proves that the connection works before the switch. Otherwise an unchanged count afterwards
    // would mean nothing.
    ASSERT_EQ(heard, 1);

    ASSERT_TRUE(binding.set(&second, &receiver));
    EXPECT_EQ(binding.model(), &second);
    GetParam().change(first);
    // Nothing was connected to the second model, so a count above 1 could only come from the
    // first.
    EXPECT_EQ(heard, 1) << "the helper still hears the model it left";
}

// The search, the paste stack and the action list are senders of their own. Cutting only the
// connections to the model object would leave theirs in place, so each has a case.
INSTANTIATE_TEST_SUITE_P(
    Senders, PanelModelBindingDrops,
    testing::Values(
        BindingSender{"model",
                      [](VaviPanelModel &m, QObject &r, int &heard) {
                          QObject::connect(&m, &VaviPanelModel::noticeNumberChanged, &r, [&heard] { ++heard; });
                      },
                      [](VaviPanelModel &m) { m.say(u"Copied"_s, VaviPanelModel::NoticeFade::stays); }},
        BindingSender{"search",
                      [](VaviPanelModel &m, QObject &r, int &heard) {
                          QObject::connect(&m.search(), &PanelSearchSession::queryChanged, &r, [&heard] { ++heard; });
                      },
                      [](VaviPanelModel &m) { m.search().setQuery(u"inv"_s); }},
        BindingSender{"pasteStack",
                      [](VaviPanelModel &m, QObject &r, int &heard) {
                          QObject::connect(&m.pasteStack(), &PanelPasteStack::stackChanged, &r, [&heard] { ++heard; });
                      },
                      [](VaviPanelModel &m) { m.pasteStack().toggle(m.search().results().constFirst().id); }},
        BindingSender{"actions",
                      [](VaviPanelModel &m, QObject &r, int &heard) {
                          QObject::connect(&m.actions(), &PanelActionListState::actionQueryChanged, &r,
                                           [&heard] { ++heard; });
                      },
                      [](VaviPanelModel &m) { m.actions().setActionQuery(u"upper"_s); }}),
    testenv::caseName);

} // namespace
