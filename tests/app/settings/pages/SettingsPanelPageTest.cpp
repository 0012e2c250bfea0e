/*
 * Drives the Panel page through its real view and compares what it shows and stores with the
 * engine's settings. Pop-ups are chosen by invoking `activated` with an index, switches, tiles and
 * segments by real mouse clicks. What ties the two sides together is order: an index in a pop-up
 * has to match the setting's value at the same place. The tests start from default settings, so
 * the expected values after a click rest on the defaults checked first.
 */
#include "tests/app/settings/pages/SettingsPageRig.h"

#include <QSGRendererInterface>

using settingstest::SettingsPageRig;
using namespace Qt::StringLiterals;

namespace {

// The renderer has to be chosen before the first window exists, so it is set once for the suite
// and not per test.
class SettingsPanelPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    static QString shown(SettingsPageRig &rig, const QString &popUp)
    {
        return rig.item(popUp)->property("displayText").toString();
    }
    // The entries come from the pop-up's model, so they can be read without opening the list.
    static QStringList offered(SettingsPageRig &rig, const QString &popUp)
    {
        return rig.item(popUp)->property("model").toStringList();
    }
};

TEST_F(SettingsPanelPageTest, DefaultsShowAsStored)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"panel"_s));
    EXPECT_EQ(shown(rig, u"triggerPopUp"_s), u"Double-tap Ctrl"_s);
    EXPECT_EQ(rig.detail(u"triggerRow"_s), u"Two quick taps of Ctrl, with nothing else pressed."_s);
    EXPECT_TRUE(rig.item(u"tile-regular"_s)->property("selected").toBool());
    EXPECT_EQ(shown(rig, u"positionPopUp"_s), u"Centre of the screen with the pointer"_s);
    EXPECT_TRUE(rig.item(u"previewSwitch"_s)->property("isOn").toBool());
    EXPECT_TRUE(rig.item(u"previewSwitch"_s)->isEnabled());
    EXPECT_EQ(rig.detail(u"previewRow"_s), QString());
    EXPECT_TRUE(rig.item(u"iconsSwitch"_s)->property("isOn").toBool());
    EXPECT_TRUE(testenv::ViewSnippets::item(rig.item(u"returnSegments"_s), u"segment0"_s)->property("chosen").toBool());
    EXPECT_FALSE(rig.item(u"plainSwitch"_s)->property("isOn").toBool());
    EXPECT_TRUE(rig.item(u"closeSwitch"_s)->property("isOn").toBool());
    EXPECT_EQ(shown(rig, u"stackPopUp"_s), u"One per Ctrl+V"_s);
    EXPECT_EQ(shown(rig, u"startPopUp"_s), u"A fresh search"_s);

    // The choices in their order, with their titles.
    EXPECT_EQ(offered(rig, u"triggerPopUp"_s), (QStringList{u"Double-tap Ctrl"_s, u"Double-tap Alt"_s,
                                                            u"Double-tap Super"_s, u"Double-tap Shift"_s, u"Off"_s}));
    EXPECT_EQ(offered(rig, u"positionPopUp"_s), (QStringList{u"Centre of the screen with the pointer"_s,
                                                             u"Near the pointer"_s, u"Where it was last"_s}));
    EXPECT_EQ(offered(rig, u"stackPopUp"_s),
              (QStringList{u"One per Ctrl+V"_s, u"New lines"_s, u"Commas"_s, u"Spaces"_s}));
    EXPECT_EQ(offered(rig, u"startPopUp"_s), (QStringList{u"A fresh search"_s, u"The last search and filter"_s}));
    // A segment's title is the text of its content item, one level below the segment itself, so it
    // is fetched from there.
    for (const auto &[segment, title] : {std::pair{u"segment0"_s, u"Pastes"_s}, std::pair{u"segment1"_s, u"Only copies"_s}}) {
        QQuickItem *caption = testenv::ViewSnippets::item(rig.item(u"returnSegments"_s), segment)
                                  ->property("contentItem").value<QQuickItem *>();
        EXPECT_EQ(caption->property("text"), title);
    }
    EXPECT_EQ(rig.detail(u"plainRow"_s), u"Shift+↩ always does the opposite."_s);
    EXPECT_EQ(rig.detail(u"stackRow"_s), u"Copies picked with Ctrl-click or Shift+↓."_s);
}

TEST_F(SettingsPanelPageTest, TheDoubleTapDetailFollowsTheTriggerAndTheTypingGrant)
{
    // Each case is an index in the trigger pop-up, the typing grant and the detail expected. With
    // a double tap chosen, a missing grant adds the sentence about XTest; with the trigger off,
    // the text is the same either way, as no double tap is in use.
    const std::tuple<int, bool, QString> cases[] = {
        {0, true, u"Two quick taps of Ctrl, with nothing else pressed."_s},
        {1, true, u"Two quick taps of Alt, with nothing else pressed."_s},
        {2, true, u"Two quick taps of Super, with nothing else pressed."_s},
        {3, false,
         u"Two quick taps of Shift, with nothing else pressed. It needs the X server’s XTest extension, which isn’t there."_s},
        {4, false, u"Off: the shortcut below opens the panel."_s},
        {4, true, u"Off: the shortcut below opens the panel."_s},
    };
    for (const auto &[index, typing, detail] : cases) {
        SettingsPageRig rig;
        // The grant is set before `show`, so the page reads it from the start. A fresh rig for
        // each case also keeps the trigger chosen in one from reaching the next.
        rig.typingAllowed = typing;
        ASSERT_TRUE(rig.show(u"panel"_s));
        QMetaObject::invokeMethod(rig.item(u"triggerPopUp"_s), "activated", Q_ARG(int, index));
        // Holds the pop-up's order to the order of the enum's cases: a trigger added or moved on
        // one side only would store the wrong value here.
        EXPECT_EQ(rig.settings().panel.trigger, kit::allCases<vavi::VaviPanelTrigger>()[index]);
        EXPECT_EQ(rig.detail(u"triggerRow"_s), detail);
    }
}

TEST_F(SettingsPanelPageTest, CompactKeepsThePreviewChoiceButDisablesIt)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"panel"_s));
    // Turned off first, so that the stored choice differs from the default. Otherwise a page that
    // reset the preview on a change of size would go unnoticed.
    rig.click(rig.item(u"previewSwitch"_s));
    EXPECT_FALSE(rig.settings().panel.showsPreview);
    rig.click(rig.item(u"tile-compact"_s));
    EXPECT_EQ(rig.settings().panel.size, vavi::VaviPanelSize::compact);
    QQuickItem *preview = rig.item(u"previewSwitch"_s);
    EXPECT_FALSE(preview->isEnabled());
    EXPECT_EQ(rig.detail(u"previewRow"_s), u"Compact shows the list alone."_s);
    // The click lands on a disabled switch and must change nothing; if it did toggle, the stored
    // value would turn true.
    rig.click(preview);
    EXPECT_FALSE(rig.settings().panel.showsPreview);
    rig.click(rig.item(u"tile-large"_s));
    // With a larger size the switch can be used again and still shows the earlier choice, because
    // compact only disabled it and never wrote to the setting.
    EXPECT_TRUE(preview->isEnabled());
    EXPECT_FALSE(preview->property("isOn").toBool());
    EXPECT_EQ(rig.detail(u"previewRow"_s), QString());
}

TEST_F(SettingsPanelPageTest, EachControlWritesItsOneField)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"panel"_s));
    QQuickItem *segments = rig.item(u"returnSegments"_s);
    QQuickItem *start = rig.item(u"startPopUp"_s);
    // The two lists of two write false for the first choice and true for the second.
    for (const bool second : {true, false, true}) {
        rig.click(testenv::ViewSnippets::item(segments, second ? u"segment1"_s : u"segment0"_s));
        QMetaObject::invokeMethod(start, "activated", Q_ARG(int, second ? 1 : 0));
        EXPECT_EQ(rig.settings().panel.returnCopiesOnly, second);
        EXPECT_EQ(rig.settings().remembersFilter, second);
    }
    // Copied after the loop, so it already holds the second choice of both lists, and only the
    // five edits below should set it apart from the engine's settings.
    vavi::VaviSettings expected = rig.settings();
    QMetaObject::invokeMethod(rig.item(u"positionPopUp"_s), "activated", Q_ARG(int, 2));
    QMetaObject::invokeMethod(rig.item(u"stackPopUp"_s), "activated", Q_ARG(int, 1));
    // A click flips a switch, so the values expected below are the opposites of the defaults:
    // icons and closing were on, plain pasting was off.
    rig.click(rig.item(u"iconsSwitch"_s));
    rig.click(rig.item(u"plainSwitch"_s));
    rig.click(rig.item(u"closeSwitch"_s));
    expected.panel.position = vavi::VaviPanelPosition::whereItWas;
    expected.panel.stackMode = vavi::VaviStackMode::newLines;
    expected.panel.showsAppIcons = false;
    expected.pastesPlainByDefault = true;
    expected.closesAfterPasting = false;
    EXPECT_EQ(rig.settings(), expected);

    // Clearing the shortcut stores none; the row's detail stays.
    rig.click(testenv::ViewSnippets::item(rig.item(u"panelRecorder"_s), u"clear"_s));
    EXPECT_EQ(rig.settings().panel.fallback, std::nullopt);
    EXPECT_EQ(rig.detail(u"fallbackRow"_s), u"Works without the X Input extension too. × turns it off."_s);
}

} // namespace
