/*
 * Checks the About page in a real settings view, and the table of licence texts behind its
 * acknowledgements. AboutRig joins a SettingsPageRig to a VaviUpdater whose controller is a
 * FakeFramework, so a test can change what the updater sees and then read the items by name. A
 * press travels from the page through the updater to the fake, which records it; a change in the
 * fake travels back when its stored callback is called. The last test uses
 * SettingsAcknowledgements alone, without a view.
 */
#include "app/settings/pages/SettingsAcknowledgements.h"
#include "app/shell/VaviUpdater.h"

#include "platform/fake/FakeClock.h"
#include "tests/app/settings/pages/SettingsPageRig.h"
#include "tests/support/TestEnvironment.h"

#include <QSGRendererInterface>

using app::SettingsAcknowledgements;
using app::VaviUpdater;
using settingstest::SettingsPageRig;
using namespace Qt::StringLiterals;

namespace {

// An update framework's controller whose values the test sets; it counts the checks asked.
class FakeFramework final : public VaviUpdater::Framework {
public:
    bool canCheck() const override { return can; }
    std::optional<kit::Date> lastCheck() const override { return std::nullopt; }
    bool automaticallyChecks() const override { return automatic; }
    // Stores the value without calling `changed`, so whatever the page shows after a click on the
    // switch does not depend on a notice from the fake.
    void setAutomaticallyChecks(bool on) override { automatic = on; }
    void checkForUpdates() override { ++checks; }
    void setOnChange(std::function<void()> onChange) override { changed = std::move(onChange); }

    bool can = true;
    bool automatic = false;
    int checks = 0;
    // The callback handed in through setOnChange. It is empty until then, and calling an empty
    // std::function throws, so a test may call it once the updater has registered.
    std::function<void()> changed;
};

// The settings view on the About page; with `started`, an updater over a fake framework.
struct AboutRig {
    explicit AboutRig(bool withUpdater = false, bool started = true)
        : defaults(kit::UserDefaults::atPath(testenv::freshFolder(u"about"_s) + u"/defaults.conf"_s)),
          updater({}, defaults, std::make_shared<platform::FakeClock>(), VaviUpdater::Availability::available, [this] {
              // Ownership goes to the updater with the returned pointer; the rig keeps a plain
              // pointer to the same object for the test to use.
              auto made = std::make_unique<FakeFramework>();
              framework = made.get();
              return made;
          })
    {
        if (withUpdater)
            page.updater = &updater;
        // The factory runs as part of start, not in the updater's constructor: without this call
        // `framework` stays null.
        if (started)
            updater.start();
    }
    QString title(const QString &row) const
    {
        return page.inRow(row, u"title"_s)->property("text").toString();
    }
    // The item named page-about holds the page itself in its `item` property, as a QML Loader
    // does, so the page's own properties have to be read from that object.
    QObject *about() const { return page.item(u"page-about"_s)->property("item").value<QObject *>(); }

    // Members are built in the order they are declared, so this must stay above `updater`, whose
    // constructor takes it.
    kit::UserDefaults defaults;
    FakeFramework *framework = nullptr;
    VaviUpdater updater;
    // Made last, so the view goes before the updater it shows.
    SettingsPageRig page;
};

class SettingsAboutPageTest : public ::testing::Test {
protected:
    // Qt wants the graphics API chosen before the first QQuickWindow is made, so it is set once
    // here, ahead of the rigs that open one. Software rendering lets the tests run without a GPU.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

TEST_F(SettingsAboutPageTest, WithoutAnUpdaterTheFallbackRowSaysWhereUpdatesComeFrom)
{
    // The version 0 gets the same wording as a real one: the page has no special text for it.
    for (const QString &version : {u"1.0"_s, u"0"_s}) {
        AboutRig rig;
        rig.page.version = version;
        ASSERT_TRUE(rig.page.show(u"about"_s));
        EXPECT_EQ(rig.page.item(u"versionLine"_s)->property("text"), QString(u"Version "_s + version));
        EXPECT_EQ(rig.page.item(u"appName"_s)->property("text"), u"Pellmar Clipboard"_s);
        EXPECT_EQ(rig.title(u"fallbackRow"_s), u"Pellmar Clipboard "_s + version);
        EXPECT_EQ(rig.page.detail(u"fallbackRow"_s), u"Updates come with the app from orlanthe.app."_s);
        QQuickItem *button = rig.page.item(u"fallbackButton"_s);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_EQ(button->opacity(), 0.5);
        // The fallback row and the update row exclude each other; the updater test below checks
        // the opposite case.
        EXPECT_EQ(rig.page.item(u"updateRow"_s), nullptr);
    }
}

TEST_F(SettingsAboutPageTest, TheHeaderSpansThePageWithItsLinesCentredOnIt)
{
    AboutRig rig;
    QQuickItem *page = rig.page.show(u"about"_s);
    ASSERT_TRUE(page);
    // Looked up within the page: the sidebar has icons and a header too.
    QQuickItem *header = testenv::ViewSnippets::item(page, u"header"_s);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->width(), page->width());
    const double middle = page->width() / 2;
    for (const QString &name : {u"icon"_s, u"appName"_s, u"versionLine"_s, u"tagline"_s}) {
        QQuickItem *line = testenv::ViewSnippets::item(header, name);
        ASSERT_TRUE(line) << name.toStdString();
        EXPECT_NEAR(line->mapToItem(page, QPointF(line->width() / 2, 0)).x(), middle, 0.5) << name.toStdString();
    }
}

TEST_F(SettingsAboutPageTest, TheUpdatesBlockFollowsTheUpdater)
{
    AboutRig rig(true);
    ASSERT_TRUE(rig.page.show(u"about"_s));
    EXPECT_EQ(rig.page.item(u"fallbackRow"_s), nullptr);
    EXPECT_EQ(rig.title(u"updateRow"_s), u"Pellmar Clipboard 1.0"_s);
    QQuickItem *button = rig.page.item(u"updateButton"_s);
    EXPECT_EQ(button->property("title"), u"Check for Updates"_s);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->opacity(), 1.0);

    // Tells the updater directly that a version was found, without going through the framework, so
    // the count of checks is still 0 before the click.
    rig.updater.willShowUpdate(u"1.4"_s);
    // Runs the events already posted, so that a change delivered through the event loop has
    // reached the page before its texts are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.title(u"updateRow"_s), u"Pellmar Clipboard 1.4 is ready"_s);
    EXPECT_EQ(rig.page.detail(u"updateRow"_s), u"Pellmar Clipboard 1.4 is ready to install."_s);
    EXPECT_EQ(button->property("title"), u"Install…"_s);
    rig.page.click(button);
    // The button with the install title ends in the same checkForUpdates call as the plain check.
    EXPECT_EQ(rig.framework->checks, 1);

    // Setting the field tells nobody; the updater learns of it through the `changed` call that
    // follows.
    rig.framework->can = false;
    rig.framework->changed();
    QCoreApplication::processEvents();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->opacity(), 0.5);
    rig.page.click(button);
    // The count stays at 1 from the earlier click, so the disabled button passed nothing on.
    EXPECT_EQ(rig.framework->checks, 1);

    // The switch shows the updater's value and writes through it.
    QQuickItem *automatic = rig.page.item(u"automaticSwitch"_s);
    EXPECT_FALSE(automatic->property("isOn").toBool());
    rig.page.click(automatic);
    EXPECT_TRUE(rig.framework->automatic);
    EXPECT_TRUE(automatic->property("isOn").toBool());
}

TEST_F(SettingsAboutPageTest, WithoutAControllerTheButtonDoesNothing)
{
    AboutRig rig(true, false);
    ASSERT_TRUE(rig.page.show(u"about"_s));
    QQuickItem *button = rig.page.item(u"updateButton"_s);
    EXPECT_FALSE(button->isEnabled());
    // Emits the signal directly, since a pointer click would stop at the disabled button. This way
    // the handler itself has to cope with an updater that has no controller.
    QMetaObject::invokeMethod(button, "clicked");
    EXPECT_EQ(rig.framework, nullptr);
}

TEST_F(SettingsAboutPageTest, AcknowledgementsFoldAndTheHelpRowOpensTheSite)
{
    AboutRig rig;
    ASSERT_TRUE(rig.page.show(u"about"_s));
    QQuickItem *chevron = rig.page.item(u"chevron"_s);
    EXPECT_EQ(chevron->property("name"), u"chevron.right"_s);
    // The text item exists while folded and is merely transparent, which is why its opacity is
    // checked and not its absence.
    EXPECT_EQ(rig.page.item(u"acknowledgementsText"_s)->property("opacity"), 0.0);
    rig.page.click(rig.page.item(u"acknowledgementsRow"_s));
    EXPECT_EQ(chevron->property("name"), u"chevron.down"_s);
    EXPECT_TRUE(rig.about()->property("acknowledgements").toBool());
    // The text fades in.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.page.item(u"acknowledgementsText"_s)->opacity() == 1.0; }));
    EXPECT_TRUE(rig.page.item(u"library-Qt"_s)->isVisible());

    QQuickItem *view = rig.page.inRow(u"library-SQLite"_s, u"viewLicence"_s);
    // Both are asserted because the next step invokes the button, which needs the row to be
    // unfolded and the licence to have a text.
    ASSERT_TRUE(view && view->isVisible());
    QMetaObject::invokeMethod(view, "clicked");
    QObject *licence = rig.about()->findChild<QObject *>(u"licenceView"_s);
    EXPECT_TRUE(licence->property("visible").toBool());
    EXPECT_TRUE(licence->property("text").toString().contains(u"public domain"_s));
    QMetaObject::invokeMethod(licence, "close");

    rig.page.click(rig.page.item(u"acknowledgementsRow"_s));
    EXPECT_EQ(chevron->property("name"), u"chevron.right"_s);
    // The click before this one folded the list and this one opens it again, so that showing the
    // page anew has an open list to fold.
    rig.page.click(rig.page.item(u"acknowledgementsRow"_s));
    // Shown again: folded.
    rig.page.show(u"about"_s);
    EXPECT_FALSE(rig.about()->property("acknowledgements").toBool());

    rig.page.click(rig.page.item(u"helpRow"_s));
    // Compares the whole list, so this also proves that viewing a licence and folding the list
    // opened no address.
    EXPECT_EQ(rig.page.workspace.opened, QList<QUrl>{QUrl(u"https://orlanthe.app"_s)});
}

TEST(SettingsAcknowledgementsTest, EveryShippedLibraryHasItsTextAndAMissingOneOnlyLosesItsButton)
{
    SettingsAcknowledgements shipped;
    const QVariantList entries = shipped.entries();
    ASSERT_EQ(entries.size(), SettingsAcknowledgements::shipped().size());
    for (const QVariant &entry : entries) {
        const QString name = entry.toMap().value(u"name"_s).toString();
        EXPECT_TRUE(entry.toMap().value(u"hasText"_s).toBool()) << name.toStdString();
        // Each text begins with its library's name, so a text filed under the wrong library fails
        // here.
        EXPECT_TRUE(shipped.licenceText(name).startsWith(name)) << name.toStdString();
    }
    EXPECT_EQ(entries.constFirst().toMap().value(u"sentence"_s),
              u"Qt (LGPL 3), which draws every window and runs the application."_s);
    // Only the table's names pick a file.
    EXPECT_EQ(shipped.licenceText(u"../Settings/SettingsAboutPage.qml"_s), QString());

    // Whether an entry has a text depends on the folder set at the time of the call, so the same
    // object gives different answers after this line.
    shipped.setFolder(u":/Pellmar/Settings/Nowhere"_s);
    for (const QVariant &entry : shipped.entries())
        EXPECT_FALSE(entry.toMap().value(u"hasText"_s).toBool());
    EXPECT_EQ(shipped.licenceText(u"Qt"_s), QString());
}

} // namespace
