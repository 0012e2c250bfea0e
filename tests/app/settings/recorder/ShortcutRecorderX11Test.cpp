/*
 * Drives a shortcut recorder with real key presses on the X server and checks which global
 * shortcuts act before, during and after a recording. A click on the field starts recording, the
 * start hook releases the global keys so the chord can reach the window, and the end hook
 * registers them again from the engine's settings. Presses of the global shortcuts collect in one
 * list over a whole test, so later checks include the earlier ones.
 */
#include "app/settings/SettingsQmlModule.h"
#include "app/settings/recorder/ShortcutRecorders.h"
#include "app/settings/recorder/ShortcutRecording.h"
#include "app/shell/VaviHotKeys.h"

#include "platform/x11/keys/XInputModifierMonitor.h"
#include "platform/x11/keys/XcbHotKeys.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/platform/x11/X11TestKeys.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using app::ShortcutRecording;
using app::VaviHotKeys;
using Which = VaviHotKeys::Which;
using namespace Qt::StringLiterals;

namespace {

// A recorder in a real window with the real hot keys, wired as the shell wires them: recording
// releases the global shortcuts, its end and every settings change apply them again. Keys are
// typed on the X server as a user would.
class ShortcutRecorderX11 : public testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered window keeps its pictures and paint engines until the process ends;
    // they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    // Qt wants the graphics API chosen before the first Quick window is made, so this runs ahead
    // of the fixture, which has a window as a member.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    ShortcutRecorderX11()
    {
        // The callback is in place before the first apply, so no press can be lost between
        // registering the keys and listening for them.
        hotKeys.onPress = [this](Which which) { pressed.push_back(which); };
        hotKeys.apply(rig.engine->settings());
        QObject::connect(rig.engine.get(), &vavi::VaviEngine::settingsChanged, rig.engine.get(),
                         [this] { hotKeys.apply(rig.engine->settings()); });
        recorders.setHooks({.onRecordingStart = [this] { hotKeys.unregisterAll(); },
                            .onRecordingEnd = [this] { hotKeys.apply(rig.engine->settings()); }});
        app::SettingsQmlModule::install(qml);
        window.resize(420, 120);
    }
    // An item destroyed while recording still runs the end hook, which uses the hot keys and the
    // engine, so the items go while the other members are alive.
    ~ShortcutRecorderX11() override { snippets.clear(); }

    ShortcutRecording *recorder(const QString &slot)
    {
        QQuickItem *item = snippets.load(u"ShortcutRecorder { x: 20; y: 40; slot: \""_s + slot + u"\" }"_s);
        if (!item)
            return nullptr;
        item->setProperty("engine", QVariant::fromValue<QObject *>(rig.engine.get()));
        item->setProperty("recorders", QVariant::fromValue<QObject *>(&recorders));
        // The X server sends typed keys to the focused window, so the window must be active before
        // a test types.
        window.requestActivate();
        if (!QTest::qWaitForWindowActive(&window))
            ADD_FAILURE() << "the window did not get the keyboard";
        testenv::ViewSnippets::polish(item);
        field = testenv::ViewSnippets::item(item, u"field"_s);
        return item->findChild<ShortcutRecording *>(u"recording"_s);
    }
    void clickField()
    {
        QTest::mouseClick(&window, Qt::LeftButton, {}, field->mapToScene({8, 13}).toPoint());
    }
    bool pressedBecomes(const std::vector<Which> &expected)
    {
        // With an empty expectation this wait succeeds at once, and the pause after it is what
        // gives an unwanted press time to arrive.
        const bool reached = QTest::qWaitFor([&] { return pressed.size() >= expected.size(); }, 5000);
        // Time for a second, wrong press to show.
        QTest::qWait(300);
        return reached && pressed == expected;
    }

    enginetest::Rig rig;
    platform::XcbHotKeys keys;
    platform::XInputModifierMonitor monitor;
    VaviHotKeys hotKeys{keys, monitor};
    std::vector<Which> pressed;
    app::ShortcutRecorders recorders;
    QQmlEngine qml;
    QQuickWindow window;
    testenv::ViewSnippets snippets{qml, window, u"import QtQuick\nimport Pellmar.Settings\n"_s};
    // Set by recorder(), which has to succeed before clickField() is called.
    QQuickItem *field = nullptr;
};

TEST_F(ShortcutRecorderX11, ARecordedChordOpensTheMainWindowAndTheOldOneNoLonger)
{
    ShortcutRecording *recording = recorder(u"mainWindow"_s);
    ASSERT_TRUE(recording);
    clickField();
    ASSERT_TRUE(recording->recording());
    ASSERT_TRUE(xdotool({u"key"_s, u"ctrl+alt+l"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recording->recording(); }, 5000));
    // Key 37 is L, and 5 is Ctrl (1) plus Alt (4).
    EXPECT_EQ(rig.engine->settings().libraryShortcut, (vavi::VaviShortcut{37, vavi::VaviShortcut::Modifiers(5)}));
    // The chord that was just recorded must not also open the window it now belongs to.
    EXPECT_TRUE(pressed.empty());

    ASSERT_TRUE(xdotool({u"key"_s, u"ctrl+alt+l"_s}));
    EXPECT_TRUE(pressedBecomes({Which::library}));
    // The former chord adds nothing, so the list still holds the single press from the new one.
    ASSERT_TRUE(xdotool({u"key"_s, u"super+alt+ctrl+v"_s}));
    EXPECT_TRUE(pressedBecomes({Which::library}));
}

TEST_F(ShortcutRecorderX11, WhileRecordingAGlobalChordReachesTheRecorder)
{
    ShortcutRecording *recording = recorder(u"mainWindow"_s);
    ASSERT_TRUE(recording);
    clickField();
    ASSERT_TRUE(recording->recording());
    // This is the panel's own chord; if the hot keys were still registered, the panel would open
    // and the recorder would see no key.
    ASSERT_TRUE(xdotool({u"key"_s, u"super+ctrl+v"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recording->problem().isEmpty(); }, 5000));
    EXPECT_EQ(recording->problem(), u"Super+Ctrl+V already opens the panel."_s);
    EXPECT_TRUE(recording->recording());
    EXPECT_TRUE(pressedBecomes({}));

    // Escape gives the keyboard back and the shortcuts act again.
    ASSERT_TRUE(xdotool({u"key"_s, u"Escape"_s}));
    // The end hook applies the unchanged settings again, which is what lets the next chord open
    // the panel.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recording->recording(); }, 5000));
    ASSERT_TRUE(xdotool({u"key"_s, u"super+ctrl+v"_s}));
    EXPECT_TRUE(pressedBecomes({Which::panel}));
}

} // namespace
