/*
 * Checks how VaviShortcutActions turns a pressed shortcut into calls, using callbacks that record
 * their names in a World. Panel and pause first ask for the current state and then pick one of two
 * opposite actions, while library makes the same call each time.
 */
#include "app/shell/VaviShortcutActions.h"

#include <gtest/gtest.h>

#include <QStringList>

using app::VaviShortcutActions;
using Which = app::VaviHotKeys::Which;
using namespace Qt::StringLiterals;

namespace {

// A panel and a capture switch kept as two flags, with every call written down.
struct World {
    bool panelShown = false;
    bool paused = false;
    QStringList calls;

    // The callbacks capture this, so the World must stay in place for as long as the actions are
    // used. Showing, dismissing, pausing and resuming also change the flags that the questions
    // read, so the next press sees the new state.
    VaviShortcutActions actions()
    {
        return {
            .panelIsShown = [this] { return panelShown; },
            .dismissPanel = [this] { calls << u"dismiss"_s; panelShown = false; },
            .showPanel = [this] { calls << u"show"_s; panelShown = true; },
            .showLibrary = [this] { calls << u"library"_s; },
            .isPaused = [this] { return paused; },
            .resume = [this] { calls << u"resume"_s; paused = false; },
            .pauseUntilResumed = [this] { calls << u"pause"_s; paused = true; },
        };
    }
};

TEST(VaviShortcutActions, EachShortcutToggles)
{
    World world;
    const VaviShortcutActions actions = world.actions();
    for (const Which which : {Which::panel, Which::panel, Which::panel, Which::library, Which::library, Which::pause,
                              Which::pause})
        actions.handle(which);
    EXPECT_EQ(world.calls, (QStringList{u"show"_s, u"dismiss"_s, u"show"_s, u"library"_s, u"library"_s, u"pause"_s,
                                        u"resume"_s}));
}

TEST(VaviShortcutActions, UnsetActionsDoNothing)
{
    // No callback is set here, so handle must check each one before calling it.
    const VaviShortcutActions none;
    for (const Which which : {Which::panel, Which::library, Which::pause})
        none.handle(which);
    World world;
    VaviShortcutActions actions = world.actions();
    actions.panelIsShown = nullptr;
    // With the panel marked as shown, an answered question would have led to "dismiss"; getting
    // "show" proves that the flag was not consulted.
    world.panelShown = true;
    actions.handle(Which::panel);
    EXPECT_EQ(world.calls, QStringList{u"show"_s}) << "without an answer the panel counts as closed";
}

} // namespace
