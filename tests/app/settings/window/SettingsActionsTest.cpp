/*
 * Tests that restoring the default shortcuts resets four settings through the engine and leaves
 * the others alone.
 */
#include "app/settings/window/SettingsActions.h"

#include "tests/core/capture/EngineRig.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

TEST(SettingsActionsTest, RestoringShortcutsWritesTheFourDefaultsOneByOne)
{
    enginetest::Rig rig;
    vavi::VaviEngine &engine = *rig.engine;
    engine.updateSettings([](vavi::VaviSettings &settings) {
        settings.panel.trigger = vavi::VaviPanelTrigger::off;
        settings.panel.fallback.reset();
        settings.libraryShortcut.reset();
        // Pause takes the panel's default chord here, so restoring has to turn it off as well as
        // bring the panel's back.
        settings.window.pauseShortcut = vavi::VaviShortcut::panelDefault;
        settings.maxItems = 250;
    });
    QSignalSpy changed(&engine, &vavi::VaviEngine::settingsChanged);
    app::restoreDefaultShortcuts(engine);
    // The spy was made after the setup, so the four signals belong to the restore, one for each
    // field.
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(engine.settings().panel.trigger, vavi::VaviPanelTrigger::doubleCommand);
    EXPECT_EQ(engine.settings().panel.fallback, vavi::VaviShortcut::panelDefault);
    EXPECT_EQ(engine.settings().libraryShortcut, vavi::VaviShortcut::libraryDefault);
    EXPECT_EQ(engine.settings().window.pauseShortcut, std::nullopt);
    // Not a shortcut, so its changed value must survive.
    EXPECT_EQ(engine.settings().maxItems, 250);
}

} // namespace
