/*
 * Tests the Privacy settings page through its real view: the defaults, the switches, the list of
 * excluded applications with its picker and icons, and the two confirmations. Tests prepare
 * installed applications and settings on the rig, show the page, then click items or send the
 * signals of pop-ups and dialogs. Results are read from the stored settings or the engine's
 * history as well as from the view. What has to be known at the first drawing, such as installed
 * applications and the picture provider, is set up before the page is shown.
 */
#include "tests/app/settings/pages/SettingsPageRig.h"

#include "tests/app/common/pictures/PicturesRig.h"

#include <QImage>
#include <QSGRendererInterface>

#include <cmath>

using settingstest::SettingsPageRig;
using namespace Qt::StringLiterals;

namespace {

const QString keepass = u"org.keepassxc.keepassxc"_s;

class SettingsPrivacyPageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // Reaches objects below the loaded page that are looked up as plain QObjects, such as the
    // picker and the confirmations; null when the page or the object is not there.
    static QObject *inPage(SettingsPageRig &rig, const QString &name)
    {
        QObject *page = rig.item(u"page-privacy"_s)->property("item").value<QObject *>();
        return page ? page->findChild<QObject *>(name) : nullptr;
    }
    static QString text(SettingsPageRig &rig, const QString &name)
    {
        return rig.item(name)->property("text").toString();
    }
};

TEST_F(SettingsPrivacyPageTest, DefaultsShowAsStored)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"privacy"_s));
    EXPECT_EQ(text(rig, u"storageTitle"_s), u"Everything stays on this computer"_s);
    // No password manager installed: no row, and the sentence without a line above it.
    EXPECT_EQ(rig.item(u"appRow-"_s + keepass), nullptr);
    EXPECT_TRUE(rig.item(u"hiddenSentence"_s)->isVisible());
    // None of the default managers is installed here, so all of them are counted in the sentence
    // and none gets a row.
    EXPECT_EQ(text(rig, u"hiddenSentence"_s), u"And 15 more password managers, if they’re ever installed."_s);
    EXPECT_FALSE(rig.item(u"hiddenDivider"_s)->isVisible());
    EXPECT_FALSE(rig.item(u"removeButton"_s)->isEnabled());

    EXPECT_TRUE(rig.item(u"skipManagersSwitch"_s)->property("isOn").toBool());
    EXPECT_TRUE(rig.item(u"detectSensitiveSwitch"_s)->property("isOn").toBool());
    EXPECT_EQ(rig.item(u"lifetimePopUp"_s)->property("displayText"), u"10 minutes"_s);
    EXPECT_EQ(rig.item(u"lifetimePopUp"_s)->property("model").toStringList(),
              (QStringList{u"1 minute"_s, u"10 minutes"_s, u"1 hour"_s, u"24 hours"_s}));
    EXPECT_EQ(rig.detail(u"screenSharingRow"_s),
              u"X11 lets every program read the screen, so this is kept for other systems and changes nothing here."_s);
    // The lock is not there yet: off, and it cannot be turned on.
    QQuickItem *lock = rig.item(u"lockSwitch"_s);
    EXPECT_FALSE(lock->isEnabled());
    rig.click(lock);
    EXPECT_FALSE(lock->property("isOn").toBool());
}

TEST_F(SettingsPrivacyPageTest, SwitchesWriteTheirFieldAndTheLifetimeWaitsForDetection)
{
    SettingsPageRig rig;
    ASSERT_TRUE(rig.show(u"privacy"_s));
    // Entry 3 of the pop-up is "24 hours", stored in seconds: 24 times 3600 is 86400.
    QMetaObject::invokeMethod(rig.item(u"lifetimePopUp"_s), "activated", Q_ARG(int, 3));
    EXPECT_EQ(rig.settings().sensitiveLifetime, 86400);
    rig.click(rig.item(u"skipManagersSwitch"_s));
    rig.click(rig.item(u"screenSharingSwitch"_s));
    rig.click(rig.item(u"detectSensitiveSwitch"_s));
    EXPECT_FALSE(rig.settings().skipPasswordManagers);
    EXPECT_FALSE(rig.settings().hideFromScreenSharing);
    EXPECT_FALSE(rig.settings().detectSensitive);
    // Turning detection off only disables the pop-up; the lifetime chosen before is kept for when
    // it is turned on again.
    EXPECT_FALSE(rig.item(u"lifetimePopUp"_s)->isEnabled());
    EXPECT_EQ(rig.settings().sensitiveLifetime, 86400);

    // A lifetime no entry offers shows none and stays.
    for (const double odd : {std::nan(""), -5.0, 7.0}) {
        rig.change([odd](vavi::VaviSettings &settings) { settings.sensitiveLifetime = odd; });
        // An index of -1 is a pop-up with nothing chosen. NaN equals no number, not even itself,
        // so it can match no entry either.
        EXPECT_EQ(rig.item(u"lifetimePopUp"_s)->property("currentIndex"), -1) << odd;
    }
}

TEST_F(SettingsPrivacyPageTest, RowsNameInstalledAppsAndTheBarAddsAndRemoves)
{
    SettingsPageRig rig;
    rig.installApp(keepass, u"KeePassXC"_s);
    rig.installApp(u"org.gnome.Terminal"_s, u"Terminal"_s);
    rig.change([](vavi::VaviSettings &settings) {
        // Three kinds of entry: a default manager that is installed, a default manager that is
        // not, and an application of the user's own that is not installed.
        settings.excludedApps = {keepass, u"com.bitwarden.desktop"_s, u"com.example.Gone"_s};
    });
    ASSERT_TRUE(rig.show(u"privacy"_s));
    EXPECT_EQ(rig.inRow(u"appRow-"_s + keepass, u"name"_s)->property("text"), u"KeePassXC"_s);
    EXPECT_EQ(rig.inRow(u"appRow-"_s + keepass, u"origin"_s)->property("text"), u"Added by default"_s);
    // An entry added by the user keeps its row even when nothing is installed under its id, and
    // the id then stands in for the name.
    EXPECT_EQ(rig.inRow(u"appRow-com.example.Gone"_s, u"name"_s)->property("text"), u"com.example.Gone"_s);
    EXPECT_EQ(rig.inRow(u"appRow-com.example.Gone"_s, u"origin"_s)->property("text"), u"Added by you"_s);
    EXPECT_TRUE(rig.item(u"hiddenDivider"_s)->isVisible());
    // Only Bitwarden is hidden: KeePassXC is installed and com.example.Gone is not a default, so
    // both have rows.
    EXPECT_EQ(text(rig, u"hiddenSentence"_s), u"And 1 more password manager, if it’s ever installed."_s);

    // The picker offers the installed applications, narrowed by the search, and adds once.
    QObject *picker = inPage(rig, u"appPicker"_s);
    ASSERT_TRUE(picker);
    rig.click(rig.item(u"addButton"_s));
    EXPECT_TRUE(picker->property("visible").toBool());
    // KeePassXC is offered although it is already excluded, which is why adding it a second time
    // is tried below.
    EXPECT_EQ(picker->property("found").toList().size(), 2);
    picker->setProperty("chosen", u"org.gnome.Terminal"_s);
    QMetaObject::invokeMethod(picker, "accept");
    EXPECT_EQ(rig.settings().excludedApps.constLast(), u"org.gnome.Terminal"_s);
    // The row just added becomes the selected one.
    EXPECT_TRUE(rig.inRow(u"appRow-org.gnome.Terminal"_s, u"selection"_s)->isVisible());
    rig.click(rig.item(u"addButton"_s));
    picker->setProperty("chosen", keepass);
    QMetaObject::invokeMethod(picker, "accept");
    // Three entries from the start plus Terminal make 4; KeePassXC was there already and is not
    // added twice.
    EXPECT_EQ(rig.settings().excludedApps.size(), 4);

    rig.click(rig.inRow(u"appRow-"_s + keepass, u"rowArea"_s));
    ASSERT_TRUE(rig.item(u"removeButton"_s)->isEnabled());
    rig.click(rig.item(u"removeButton"_s));
    EXPECT_FALSE(rig.settings().excludedApps.contains(keepass));
    // The selection goes with the removed row, so a second click cannot take away a neighbour.
    EXPECT_FALSE(rig.item(u"removeButton"_s)->isEnabled());
    // The sentence counts managers still in the list, so the removed KeePassXC does not raise it
    // to 2.
    EXPECT_EQ(text(rig, u"hiddenSentence"_s), u"And 1 more password manager, if it’s ever installed."_s);
}

TEST_F(SettingsPrivacyPageTest, RowsAndThePickerDrawTheApplicationsOwnIcons)
{
    SettingsPageRig rig;
    PicturesRig pictures;
    const QString picture = rig.applicationsFolder.filePath(u"keepass.png"_s);
    QImage drawn(32, 32, QImage::Format_ARGB32);
    drawn.fill(Qt::red);
    ASSERT_TRUE(drawn.save(picture, "PNG"));
    // Only KeePassXC gets a picture; com.example.Gone is left out so that its row shows the
    // symbol.
    pictures.index.icons.insert(keepass, picture);
    // The provider goes into the page's QML engine before the page is shown, since the rows ask
    // for their icons as they are created.
    pictures.pictures.install(rig.qml);
    rig.pictures = &pictures.pictures;
    rig.installApp(keepass, u"KeePassXC"_s);
    rig.change([](vavi::VaviSettings &settings) { settings.excludedApps = {keepass, u"com.example.Gone"_s}; });
    ASSERT_TRUE(rig.show(u"privacy"_s));

    // The icon is drawn from the provider; an application without one keeps the symbol.
    const auto drawsIcon = [&](QQuickItem *glyph) {
        QQuickItem *icon = testenv::ViewSnippets::item(glyph, u"icon"_s);
        QQuickItem *symbol = testenv::ViewSnippets::item(glyph, u"fallback"_s);
        if (!icon || !symbol)
            return std::optional<bool>();
        if (icon->isVisible()) {
            // Status 1 is Image.Ready. The picture may load in the background, hence the wait.
            EXPECT_TRUE(QTest::qWaitFor([&] { return icon->property("status").toInt() == 1; }, 5000))
                << "the image was not drawn from the provider";
        }
        // Exactly one of the two may show, never both and never neither.
        EXPECT_NE(icon->isVisible(), symbol->isVisible());
        return std::optional<bool>(icon->isVisible());
    };
    EXPECT_EQ(drawsIcon(rig.inRow(u"appRow-"_s + keepass, u"appGlyph"_s)), true);
    EXPECT_EQ(drawsIcon(rig.inRow(u"appRow-com.example.Gone"_s, u"appGlyph"_s)), false);

    // The picker's rows, in the window's overlay, too.
    rig.click(rig.item(u"addButton"_s));
    // The picker's entries are not below the page, so the layout and the search both start from
    // the window's content item.
    testenv::ViewSnippets::polish(rig.window.contentItem());
    QQuickItem *entry = testenv::ViewSnippets::item(rig.window.contentItem(), u"app-"_s + keepass);
    ASSERT_TRUE(entry);
    EXPECT_EQ(drawsIcon(testenv::ViewSnippets::item(entry, u"appGlyph"_s)), true);
}

TEST_F(SettingsPrivacyPageTest, TheConfirmationsAskFirstAndDismissingChangesNothing)
{
    SettingsPageRig rig;
    rig.rig.copyAndTick(enginetest::textCopy(u"kept"_s));
    // The message in the first confirmation depends on this setting, so it is changed before the
    // dialog opens.
    rig.change([](vavi::VaviSettings &settings) { settings.window.clearKeepsPins = false; });
    ASSERT_TRUE(rig.show(u"privacy"_s));
    QObject *clearing = inPage(rig, u"clearConfirmation"_s);
    QObject *deleting = inPage(rig, u"deleteConfirmation"_s);
    ASSERT_TRUE(clearing && deleting);

    rig.click(rig.item(u"clearHistoryButton"_s));
    EXPECT_TRUE(clearing->property("visible").toBool());
    EXPECT_EQ(clearing->property("title"), u"Clear history?"_s);
    EXPECT_EQ(clearing->property("message"), u"Pins go too (History › Keep pinned copies is off)."_s);
    QMetaObject::invokeMethod(clearing, "close");
    rig.click(rig.item(u"deleteAllButton"_s));
    EXPECT_TRUE(deleting->property("visible").toBool());
    EXPECT_EQ(deleting->property("title"), u"Delete all of Pellmar Clipboard’s data?"_s);
    QMetaObject::invokeMethod(deleting, "close");
    // Both dialogs have been opened and closed without an answer, and the one copy is still there.
    EXPECT_EQ(rig.rig.engine->history().size(), 1);

    // Sends the dialog's answer directly, with the key of the choice in place of a click on its
    // button.
    QMetaObject::invokeMethod(clearing, "chosen", Q_ARG(QVariant, u"everything"_s));
    EXPECT_TRUE(rig.rig.engine->history().isEmpty());
    // Clearing left the history empty, so a new copy is needed for the second deletion to have
    // something to remove.
    rig.rig.copyAndTick(enginetest::textCopy(u"again"_s));
    QMetaObject::invokeMethod(deleting, "chosen", Q_ARG(QVariant, u"delete"_s));
    EXPECT_TRUE(rig.rig.engine->history().isEmpty());
}

} // namespace
