/*
 * Drives the settings window's controller through showing, closing and showing again, and checks
 * what it builds, what it asks of the application and in which order. Each test makes a
 * SettingsRig, whose callbacks count the requests for a QML engine and a context and write the
 * panel and window steps into one list, with the router's page at that moment. The bare view is
 * enough for order and frame; the real view loads the QML, so tests can find items by name, click
 * and type. After a direct change to the router the event loop has to run before the items are
 * looked at. Two rigs share saved state when they are given the same folder.
 */
#include "app/settings/window/SettingsWindowController.h"

#include "kit/files/UserDefaults.h"
#include "platform/fake/FakeLoginItem.h"
#include "platform/fake/FakeWorkspace.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using app::SettingsWindowController;
using vavi::VaviSettingsPage;
using namespace Qt::StringLiterals;

namespace {

// What the primary screen shows of itself to windows.
QSize shownArea()
{
    // Expected sizes are bounded by this, so the tests also hold on a screen smaller than the
    // window would like to be.
    return QGuiApplication::primaryScreen()->availableGeometry().size();
}


// Bare hands the controller an empty view address, real the address of the settings QML.
enum class SettingsView { bare, real };

// The controller over private defaults and fakes; what it asks of the application is recorded.
struct SettingsRig {
    // An empty sharedFolder gets a fresh folder; passing one on lets a second rig read the
    // defaults the first one wrote.
    explicit SettingsRig(SettingsView view = SettingsView::bare, QString sharedFolder = {})
        : folder(sharedFolder.isEmpty() ? testenv::freshFolder(u"settings"_s) : sharedFolder)
    {
        // Built in the body, once the members it refers to exist. The callbacks use controller,
        // which is still null until this assignment ends, so they can only run after it.
        controller = std::make_unique<SettingsWindowController>(SettingsWindowController::Services{
            .defaults = defaults,
            .qmlEngine = [this]() -> QQmlEngine & {
                ++enginesAsked;
                return qml;
            },
            .makeContext = [this] {
                ++contexts;
                return std::make_unique<app::SettingsContext>(app::SettingsContext::Services{
                    .version = u"2.1 beta"_s,
                    .loginItem = loginItem,
                    .workspace = workspace,
                });
            },
            .panelShown = [this] { return panelShown; },
            .hidePanelForVavi = [this] {
                // The page is noted at the moment of the call, which shows whether the router had
                // already moved when the panel was hidden.
                steps.append(u"hide panel at "_s + controller->router().pageName());
                panelShown = false;
            },
            .adopt = [this](QWindow &) { steps.append(u"shown at "_s + controller->router().pageName()); },
            .view = view == SettingsView::real ? QUrl(u"qrc:/Pellmar/Settings/SettingsWindow.qml"_s) : QUrl(),
        });
    }

    // Null before the first show, and null when no item has the name; tests use the second to
    // prove that a row is gone.
    QQuickItem *item(const QString &name) const
    {
        QQuickWindow *window = controller->window();
        return window ? testenv::ViewSnippets::item(window->contentItem(), name) : nullptr;
    }

    // Has to stay above defaults, whose initialiser builds its path from it.
    QString folder;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(folder + u"/defaults.conf"_s);
    QQmlEngine qml;
    platform::FakeLoginItem loginItem;
    platform::FakeWorkspace workspace;
    bool panelShown = false;
    int enginesAsked = 0;
    int contexts = 0;
    QStringList steps;
    // Last, so that it is destroyed first, while the defaults, the QML engine and the fakes it was
    // given are still there.
    std::unique_ptr<SettingsWindowController> controller;
};

class SettingsWindowControllerTest : public ::testing::Test {};

TEST_F(SettingsWindowControllerTest, NoQmlBeforeTheFirstShowThenOneWindowAtTheAskedPage)
{
    SettingsRig rig(SettingsView::real);
    EXPECT_EQ(rig.enginesAsked, 0);
    EXPECT_EQ(rig.controller->window(), nullptr);
    EXPECT_EQ(rig.controller->context(), nullptr);

    rig.controller->show(VaviSettingsPage::about);
    QQuickWindow *window = rig.controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rig.enginesAsked, 1);
    EXPECT_EQ(rig.contexts, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), u"Pellmar Clipboard Settings"_s);
    // Never more than the screen shows (the offscreen platform's is 800 by 600).
    EXPECT_EQ(window->minimumSize(), QSize(760, 520).boundedTo(shownArea()));
    // Each side is bounded by itself: on a free area of 800 by 600, 820 by 700 becomes 800 by 600,
    // while the minimum of 760 by 520 fits unchanged.
    EXPECT_EQ(window->size(), QSize(820, 700).boundedTo(shownArea()));
    EXPECT_FALSE(window->flags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(rig.controller->router().page(), VaviSettingsPage::about);
    // The router starts at General, so opening About leaves General as the one page to go back to.
    EXPECT_EQ(rig.controller->router().back(), QList<VaviSettingsPage>{VaviSettingsPage::general});
    // The page changes before the window comes forward.
    EXPECT_EQ(rig.steps, QStringList{u"shown at about"_s});

    // Closing hides; page and search are kept, and the same page again records nothing.
    rig.controller->router().setSearch(u"clear"_s);
    window->close();
    EXPECT_FALSE(window->isVisible());
    rig.controller->show();
    rig.controller->show(VaviSettingsPage::about);
    EXPECT_EQ(rig.controller->window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(rig.controller->router().search(), u"clear"_s);
    EXPECT_EQ(rig.controller->router().back(), QList<VaviSettingsPage>{VaviSettingsPage::general});
    // The window is adopted at every show, not just when it is made: one step from the first show
    // and one from each of the two after closing.
    EXPECT_EQ(rig.steps.size(), 3);
    EXPECT_EQ(rig.enginesAsked, 1);
    EXPECT_EQ(rig.contexts, 1);
}

TEST_F(SettingsWindowControllerTest, AShownPanelHidesFirst)
{
    SettingsRig rig;
    rig.panelShown = true;
    rig.controller->show(VaviSettingsPage::panel);
    // General is still the page while the panel hides, and the asked page is there when the window
    // is shown: hide, turn the page, show.
    EXPECT_EQ(rig.steps, (QStringList{u"hide panel at general"_s, u"shown at panel"_s}));
    rig.controller->show();
    // Hiding cleared panelShown, so this show adds its own step and no second hide: two and one
    // make three.
    EXPECT_EQ(rig.steps.size(), 3);
}

TEST_F(SettingsWindowControllerTest, AMovedFrameWinsOverCentringAndDamageIsIgnored)
{
    const QString folder = testenv::freshFolder(u"settings"_s);
    {
        // The inner scope ends the first rig before the second one reads the same defaults file.
        SettingsRig first(SettingsView::bare, folder);
        first.controller->show();
        first.controller->window()->setGeometry(QRect(20, 10, 770, 540));
        // The frame is kept as x, y, width and height with spaces between. It is waited for, as
        // the test does not count on it being written when setGeometry returns.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            return first.defaults.value(QString(SettingsWindowController::frameKey)) == u"20 10 770 540"_s;
        }));
    }
    SettingsRig second(SettingsView::bare, folder);
    second.controller->show();
    EXPECT_EQ(second.controller->window()->geometry(), QRect(20, 10, 770, 540));

    // Text that is no number, four fields without a usable number, too few fields and nothing at
    // all: each has to fall back to the size of a first show.
    for (const QString &damage : {u"abc"_s, u"NaN NaN NaN NaN"_s, u"1 2 3"_s, u""_s}) {
        // A new rig, and so a new folder, for each value keeps a frame saved in one round out of
        // the next.
        SettingsRig rig;
        rig.defaults.setValue(QString(SettingsWindowController::frameKey), damage);
        rig.controller->show();
        EXPECT_EQ(rig.controller->window()->size(), QSize(820, 700).boundedTo(shownArea())) << damage.toStdString();
    }
}

TEST_F(SettingsWindowControllerTest, TheSidebarSearchesWithoutMovingThePage)
{
    SettingsRig rig(SettingsView::real);
    app::SettingsRouter &router = rig.controller->router();
    rig.controller->show(VaviSettingsPage::history);
    ASSERT_NE(rig.item(u"sidebar"_s), nullptr);
    for (const QString &page : {u"general"_s, u"about"_s})
        EXPECT_NE(rig.item(u"row-"_s + page), nullptr);
    EXPECT_FALSE(rig.item(u"noMatch"_s)->isVisible());
    // The rig's version is "2.1 beta"; the sidebar leaves out the word after the number.
    EXPECT_EQ(rig.item(u"version"_s)->property("text"), u"Version 2.1"_s);

    router.setSearch(u"login"_s);
    QCoreApplication::processEvents();
    EXPECT_NE(rig.item(u"row-general"_s), nullptr);
    // The open page's own row is filtered away and the page stays: searching narrows the list
    // without navigating.
    EXPECT_EQ(rig.item(u"row-history"_s), nullptr);
    EXPECT_EQ(router.page(), VaviSettingsPage::history);
    EXPECT_NE(rig.item(u"page-history"_s), nullptr);

    // The message repeats what was searched for, so text that looks like markup has to appear
    // letter for letter.
    router.setSearch(u"<b>zzz</b>"_s);
    QCoreApplication::processEvents();
    QQuickItem *noMatch = rig.item(u"noMatch"_s);
    EXPECT_TRUE(noMatch->isVisible());
    EXPECT_EQ(noMatch->property("text"), u"No page has “<b>zzz</b>”"_s);
    EXPECT_EQ(noMatch->property("textFormat").toInt(), 0); // Text.PlainText

    // Return in the field: nothing found does nothing; a word of Privacy and History opens Privacy.
    QQuickItem *search = rig.item(u"search"_s);
    // Keys sent to the window go to the item with the focus, so the field needs it first.
    search->forceActiveFocus();
    QTest::keyClick(rig.controller->window(), Qt::Key_Return);
    EXPECT_EQ(router.page(), VaviSettingsPage::history);
    // Selects the old search, so that the first letter typed replaces it.
    QTest::keyClick(rig.controller->window(), Qt::Key_A, Qt::ControlModifier);
    for (const char letter : {'c', 'l', 'e', 'a', 'r'})
        QTest::keyClick(rig.controller->window(), letter);
    // Typed in the field this time, not set on the router: the text has to travel from the field
    // to the router as well.
    EXPECT_EQ(router.search(), u"clear"_s);
    QTest::keyClick(rig.controller->window(), Qt::Key_Return);
    EXPECT_EQ(router.page(), VaviSettingsPage::privacy);
    EXPECT_EQ(router.search(), u"clear"_s);
    EXPECT_NE(rig.item(u"page-privacy"_s), nullptr);

    router.setSearch(QString(10000, u'x'));
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.item(u"noMatch"_s)->isVisible());
}

// The search field starts the sidebar on the line of the page's top bar: under the window
// manager's title bar a band above it, kept for window buttons drawn over the sidebar, stayed
// empty for 44 points.
TEST_F(SettingsWindowControllerTest, TheSidebarStartsAtItsTopOnTheTopBarsLine)
{
    SettingsRig rig(SettingsView::real);
    rig.controller->show();
    QQuickItem *sidebar = rig.item(u"sidebar"_s);
    QQuickItem *field = rig.item(u"searchField"_s);
    QQuickItem *pill = rig.item(u"historyPill"_s);
    ASSERT_TRUE(sidebar && field && pill);
    // The field and the pill may have different parents, so both are measured in the sidebar's
    // coordinates.
    const auto box = [sidebar](QQuickItem *item) {
        return item->mapRectToItem(sidebar, QRectF(0, 0, item->width(), item->height()));
    };
    // An empty band of 44 above the field would push its top past 16.
    EXPECT_LT(box(field).top(), 16) << "the sidebar's top is empty";
    // Centres are compared, not tops, since the two may differ in height.
    EXPECT_NEAR(box(field).center().y(), box(pill).center().y(), 1) << "the field and the top bar share a line";
}

TEST_F(SettingsWindowControllerTest, TheTopBarFollowsTheRouter)
{
    SettingsRig rig(SettingsView::real);
    app::SettingsRouter &router = rig.controller->router();
    rig.controller->show();
    QQuickItem *back = rig.item(u"back"_s);
    QQuickItem *forward = rig.item(u"forward"_s);
    QQuickItem *restore = rig.item(u"restoreDefaults"_s);
    ASSERT_TRUE(back && forward && restore);
    const auto arrow = [](QQuickItem *button) {
        return testenv::ViewSnippets::item(button, u"arrow"_s)->property("color").value<QColor>();
    };
    EXPECT_FALSE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_EQ(arrow(back), QColor(168, 168, 173));
    EXPECT_EQ(rig.item(u"title"_s)->property("text"), u"General"_s);

    // Kept for comparing addresses only; the item may be gone once another page is open.
    QQuickItem *firstScroll = rig.item(u"pageScroll"_s);
    router.open(VaviSettingsPage::shortcuts);
    QCoreApplication::processEvents();
    EXPECT_TRUE(back->isEnabled());
    EXPECT_FALSE(forward->isEnabled());
    EXPECT_EQ(arrow(back), QColor(29, 29, 31));
    EXPECT_TRUE(restore->isVisible());
    // A new page gets a new scroll view, at its top.
    EXPECT_NE(rig.item(u"pageScroll"_s), firstScroll);

    // The click needs window coordinates, so the button's centre is mapped to the scene.
    QTest::mouseClick(rig.controller->window(), Qt::LeftButton, {},
                      back->mapToScene(QPointF(back->width() / 2, back->height() / 2)).toPoint());
    EXPECT_EQ(router.page(), VaviSettingsPage::general);
    EXPECT_TRUE(forward->isEnabled());
    EXPECT_FALSE(restore->isVisible());

    // A click on a sidebar row opens its page.
    QQuickItem *row = rig.item(u"row-capture"_s);
    QTest::mouseClick(rig.controller->window(), Qt::LeftButton, {},
                      row->mapToScene(QPointF(row->width() / 2, row->height() / 2)).toPoint());
    EXPECT_EQ(router.page(), VaviSettingsPage::capture);
    // Going back had put Shortcuts in the forward list; opening Capture from there starts a new
    // path and drops it.
    EXPECT_TRUE(router.forward().isEmpty());
}

} // namespace
