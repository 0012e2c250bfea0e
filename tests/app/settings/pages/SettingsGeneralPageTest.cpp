/*
 * Drives the General page through its real view: clicks and signals go in at the controls, and the
 * results are read back from the engine's settings, the shown texts, or the rig's fakes and
 * counters. Each test builds its own rig, so no setting carries over from one to the next. The
 * page has to be shown before its items can be looked up, and changes made behind its back need
 * the events processed before the texts are read.
 */
#include "tests/app/settings/pages/SettingsPageRig.h"

#include <QSGRendererInterface>

using settingstest::SettingsPageRig;
using vavi::VaviShortcut;
using namespace Qt::StringLiterals;

namespace {

// The software renderer lets the windows draw without a GPU. Qt takes the choice only before the
// first window is made, hence the set-up for the whole suite.
class SettingsGeneralPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // Reads the key caps of a recorder in order, from cap0 upwards, and stops at the first number
    // that has no item. A gap in the numbering would therefore cut the list short.
    static QStringList caps(SettingsPageRig &rig, const QString &recorder)
    {
        QStringList out;
        for (int i = 0; QQuickItem *cap = testenv::ViewSnippets::item(rig.item(recorder), u"cap"_s + QString::number(i)); ++i)
            out.append(cap->property("text").toString());
        return out;
    }
    static QString footnote(SettingsPageRig &rig)
    {
        return testenv::ViewSnippets::item(rig.item(u"footnote"_s), u"label"_s)->property("text").toString();
    }
};

TEST_F(SettingsGeneralPageTest, DefaultsShowAsStored)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"general"_s));
    EXPECT_FALSE(rig.item(u"loginSwitch"_s)->property("isOn").toBool());
    EXPECT_TRUE(rig.item(u"taskbarSwitch"_s)->property("isOn").toBool());
    EXPECT_EQ(rig.inRow(u"taskbarRow"_s, u"title"_s)->property("text"), u"Show in the taskbar"_s);
    EXPECT_EQ(rig.detail(u"taskbarRow"_s),
              u"The app still opens from the application menu or Super+Alt+Ctrl+V when this is off."_s);
    EXPECT_EQ(rig.item(u"triggerPopUp"_s)->property("displayText"), u"Double-tap Ctrl"_s);
    EXPECT_EQ(caps(rig, u"panelRecorder"_s), (QStringList{u"Super"_s, u"Ctrl"_s, u"V"_s}));
    EXPECT_EQ(caps(rig, u"libraryRecorder"_s), (QStringList{u"Super"_s, u"Alt"_s, u"Ctrl"_s, u"V"_s}));
    EXPECT_TRUE(rig.item(u"tile-system"_s)->property("selected").toBool());
    EXPECT_FALSE(rig.item(u"soundSwitch"_s)->property("isOn").toBool());
    EXPECT_FALSE(rig.item(u"hapticSwitch"_s)->property("isOn").toBool());
    EXPECT_FALSE(rig.item(u"hapticSwitch"_s)->isEnabled());
    EXPECT_EQ(rig.detail(u"hapticRow"_s), u"No haptic feedback on this system; the setting is kept."_s);
    EXPECT_TRUE(footnote(rig).startsWith(u"A double tap needs the X Input extension. Every shortcut is in <a "_s));
}

TEST_F(SettingsGeneralPageTest, EveryControlWritesItsOneField)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"general"_s));
    // A copy, not a reference: `settings()` refers to the engine's live settings, which the clicks
    // below change.
    const vavi::VaviSettings before = rig.settings();
    rig.click(rig.item(u"taskbarSwitch"_s));
    rig.click(rig.item(u"soundSwitch"_s));
    rig.click(rig.item(u"tile-dark"_s));
    // Stands for choosing the fourth entry without opening the list; index 3 is the double tap of
    // Shift.
    QMetaObject::invokeMethod(rig.item(u"triggerPopUp"_s), "activated", Q_ARG(int, 3));
    vavi::VaviSettings expected = before;
    expected.showsInDock = false;
    expected.window.soundOnCopy = true;
    expected.window.appearance = vavi::VaviAppearance::dark;
    expected.panel.trigger = vavi::VaviPanelTrigger::doubleShift;
    // Comparing the whole settings, not just the four fields, also catches a control that writes
    // to a field that isn't its own.
    EXPECT_EQ(rig.settings(), expected);
    // The haptic switch is there to read only.
    rig.click(rig.item(u"hapticSwitch"_s));
    EXPECT_FALSE(rig.settings().window.hapticOnCopy);
}

TEST_F(SettingsGeneralPageTest, TheTextsFollowTheTriggerAndTheMainWindowsShortcut)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"general"_s));
    // `change` edits the engine directly and then processes events, so the footnote has caught up
    // when it is read.
    rig.change([](vavi::VaviSettings &s) { s.panel.trigger = vavi::VaviPanelTrigger::off; });
    EXPECT_TRUE(footnote(rig).startsWith(u"Every shortcut is in <a "_s));
    rig.change([](vavi::VaviSettings &s) { s.panel.trigger = vavi::VaviPanelTrigger::doubleOption; });
    EXPECT_TRUE(footnote(rig).startsWith(u"A double tap needs"_s));

    // Clearing the main window's shortcut with its clear button drops " or …".
    rig.click(testenv::ViewSnippets::item(rig.item(u"libraryRecorder"_s), u"clear"_s));
    EXPECT_EQ(rig.settings().libraryShortcut, std::nullopt);
    EXPECT_EQ(rig.detail(u"taskbarRow"_s), u"The app still opens from the application menu when this is off."_s);
    // Key 37 with modifiers 5 reads as Alt+Ctrl+L, so the detail is built from the stored shortcut
    // and not from a fixed text.
    rig.change([](vavi::VaviSettings &s) { s.libraryShortcut = VaviShortcut{37, VaviShortcut::Modifiers(5)}; });
    EXPECT_EQ(rig.detail(u"taskbarRow"_s),
              u"The app still opens from the application menu or Alt+Ctrl+L when this is off."_s);
}

TEST_F(SettingsGeneralPageTest, TheLoginSwitchShowsWhatTheLoginItemAnswers)
{
    SettingsPageRig rig;
    rig.loginItem.refuses = true;
    ASSERT_TRUE(rig.show(u"general"_s));
    QQuickItem *login = rig.item(u"loginSwitch"_s);
    rig.click(login);
    // The login item was asked once and refused. The switch has to show its answer, not the click,
    // and so stays off.
    EXPECT_EQ(rig.loginItem.changes, 1);
    EXPECT_FALSE(login->property("isOn").toBool());

    rig.loginItem.refuses = false;
    rig.click(login);
    EXPECT_TRUE(login->property("isOn").toBool());
    // Turned off elsewhere while the window was hidden: read again as the window shows.
    rig.window.hide();
    rig.loginItem.on = false;
    rig.window.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(login->property("isOn").toBool());
}

TEST_F(SettingsGeneralPageTest, TheLinkOpensShortcutsAndTheButtonTheWelcome)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"general"_s));
    const vavi::VaviSettings before = rig.settings();
    rig.click(rig.item(u"welcomeButton"_s));
    EXPECT_EQ(rig.welcomes, 1);
    EXPECT_EQ(rig.settings(), before);

    QQuickItem *label = testenv::ViewSnippets::item(rig.item(u"footnote"_s), u"label"_s);
    // The link's own address plays no part: even "x" leads to the shortcuts page, with General as
    // the last page to go back to.
    QMetaObject::invokeMethod(label, "linkActivated", Q_ARG(QString, u"x"_s));
    EXPECT_EQ(rig.router.pageName(), u"shortcuts"_s);
    EXPECT_EQ(rig.router.backNames().constLast(), u"general"_s);
}

TEST_F(SettingsGeneralPageTest, LeavingThePageEndsARecording)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"general"_s));
    rig.click(testenv::ViewSnippets::item(rig.item(u"panelRecorder"_s), u"field"_s));
    EXPECT_EQ(rig.hooks, QStringList{u"start"_s});
    rig.router.open(u"panel"_s);
    // No event loop runs here to carry out a deleteLater, so objects waiting for deletion are
    // deleted by hand. Otherwise a recorder of the page just left could still be alive when the
    // hooks are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rig.hooks, (QStringList{u"start"_s, u"end"_s}));
    EXPECT_EQ(rig.recorders.active(), nullptr);
}

} // namespace
