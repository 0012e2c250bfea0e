#include "app/library/window/LibraryWindowController.h"

#include "app/common/WindowFrame.h"
#include "app/common/preview/window/VaviPanelQuickLook.h"
#include "core/models/library/LibraryPinboards.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/files/UserDefaults.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/app/library/window/LibraryWindowParts.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QScreen>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using app::LibraryWindowController;
using app::WindowFrame;
using namespace Qt::StringLiterals;

namespace {

constexpr qint32 libraryOwnPid = 100;

enum class LibraryView { bare, real, missing };

// The controller over an engine of fakes, a desktop the test sets up and private defaults;
// everything it asks of the rest of the application is recorded in `parts`.
struct LibraryRig {
    explicit LibraryRig(LibraryView view = LibraryView::bare, QString sharedFolder = {})
        : folder(sharedFolder.isEmpty() ? testenv::freshFolder(u"library"_s) : sharedFolder)
    {
        parts.desktop.front = vavi::VaviTargetApp{.pid = 4242, .bundleID = u"org.example.Editor"_s, .name = u"Editor"_s};
        LibraryWindowController::Services services =
            parts.services(*engine.engine, engine.clock, scheduler, defaults, folder);
        services.ownPID = libraryOwnPid;
        services.view = view == LibraryView::real      ? QUrl(u"qrc:/Pellmar/Library/LibraryWindow.qml"_s)
                        : view == LibraryView::missing ? QUrl(u"qrc:/Pellmar/Library/NoSuchWindow.qml"_s)
                                                       : QUrl();
        controller = std::make_unique<LibraryWindowController>(std::move(services));
    }

    QQuickItem *item(const QString &name) const
    {
        QQuickWindow *window = controller->window();
        return window ? window->findChild<QQuickItem *>(name) : nullptr;
    }

    enginetest::Rig engine;
    platform::ManualScheduler scheduler;
    QString folder;
    kit::UserDefaults defaults = kit::UserDefaults::atPath(folder + u"/defaults.conf"_s);
    QQmlEngine qml;
    librarytest::WindowParts parts{[this]() -> QQmlEngine & { return qml; }};
    std::unique_ptr<LibraryWindowController> controller;
};

TEST(LibraryWindowController, BuildsTheWindowOnceOnTheFirstShowAndPollsEveryShow)
{
    LibraryRig rig(LibraryView::real);
    rig.controller->model();
    EXPECT_EQ(rig.parts.host.enginesAsked, 0);
    EXPECT_EQ(rig.controller->window(), nullptr);

    rig.engine.copy(enginetest::textCopy(u"waiting on the clipboard"_s));
    rig.controller->show();
    QQuickWindow *window = rig.controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(rig.parts.host.enginesAsked, 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), u"Pellmar Clipboard"_s);
    // Never more than the screen shows (the offscreen platform's is 800 by 600).
    EXPECT_EQ(window->minimumSize(),
              WindowFrame::minimum.boundedTo(QGuiApplication::primaryScreen()->availableGeometry().size()));
    EXPECT_EQ(window->color(), QColor(251, 251, 253));
    ASSERT_FALSE(rig.engine.engine->history().isEmpty());
    EXPECT_EQ(rig.engine.engine->history().constFirst().text, u"waiting on the clipboard"_s);
    EXPECT_NE(rig.item(u"libraryView"_s), nullptr);

    // Closing only hides; the next show brings the same window back and polls again.
    window->close();
    EXPECT_FALSE(window->isVisible());
    rig.engine.copy(enginetest::textCopy(u"second"_s));
    rig.controller->show();
    EXPECT_EQ(rig.controller->window(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(rig.engine.engine->history().constFirst().text, u"second"_s);
    EXPECT_EQ(rig.parts.host.enginesAsked, 1);
}

TEST(LibraryWindowController, AViewThatDoesNotLoadStillGivesAnEmptyWindow)
{
    LibraryRig rig(LibraryView::missing);
    rig.controller->show();
    QQuickWindow *window = rig.controller->window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->title(), u"Pellmar Clipboard"_s);
}

TEST(LibraryWindowController, TheApplicationInFrontBecomesTheTargetButNeverThisOne)
{
    LibraryRig rig;
    rig.controller->show();
    EXPECT_EQ(rig.controller->model().target(), rig.parts.desktop.front);

    // This application in front leaves the target as it was, at a show and at an activation.
    const std::optional<vavi::VaviTargetApp> editor = rig.parts.desktop.front;
    rig.parts.desktop.front = vavi::VaviTargetApp{.pid = libraryOwnPid};
    rig.controller->show();
    ASSERT_TRUE(rig.parts.desktop.activated);
    rig.parts.desktop.activated();
    EXPECT_EQ(rig.controller->model().target(), editor);
    // No window active at all (or a lost X connection): the target is kept.
    rig.parts.desktop.front.reset();
    rig.parts.desktop.activated();
    EXPECT_EQ(rig.controller->model().target(), editor);

    rig.parts.desktop.front = vavi::VaviTargetApp{.pid = 77, .bundleID = u"org.example.Terminal"_s, .name = u"Terminal"_s};
    rig.parts.desktop.activated();
    EXPECT_EQ(rig.controller->model().target(), rig.parts.desktop.front);
}

TEST(LibraryWindowController, AShownPanelHidesBeforeTheWindowComes)
{
    LibraryRig rig;
    rig.controller->show();
    EXPECT_EQ(rig.parts.calls, QStringList{u"shown"_s});
    rig.parts.panel.shown = true;
    rig.controller->show();
    EXPECT_EQ(rig.parts.calls, (QStringList{u"shown"_s, u"hide panel"_s, u"shown"_s}));
}

// Pasted as a stack, a pinboard's copies go to the application the library pastes into, or,
// with none, this application's windows step aside; the panel then opens with them stacked.
TEST(LibraryWindowController, APinboardPastedAsAStackGoesThroughTheDesktopAndThePanel)
{
    for (const bool withTarget : {true, false}) {
        LibraryRig rig;
        if (!withTarget)
            rig.parts.desktop.front.reset();
        rig.engine.copyAndTick(enginetest::textCopy(u"one"_s));
        rig.engine.copyAndTick(enginetest::textCopy(u"two"_s));
        rig.controller->show();
        vavi::VaviLibraryViewModel &model = rig.controller->model();
        const vavi::Pinboard board = model.pinboards().newPinboard(u"Stack"_s);
        QList<QUuid> ids;
        for (const vavi::VaviItem &item : rig.engine.engine->history())
            ids.append(item.id);
        model.pinboards().addToPinboard(ids, board.id, std::nullopt);
        rig.parts.calls.clear();

        rig.controller->pasteAsStack(board);
        const QString first = withTarget ? u"activate 4242"_s : u"hide ours"_s;
        EXPECT_EQ(rig.parts.calls, QStringList{first}) << withTarget;
        rig.scheduler.advance(1);
        EXPECT_EQ(rig.parts.calls, (QStringList{first, u"show panel"_s, u"stack"_s, u"stack"_s})) << withTarget;
    }
}

// A test or benchmark gives the window only what it uses: left out, the desktop, the panel and
// the application are stand-ins that do nothing, and the view is built in a QML engine of the
// window's own.
TEST(LibraryWindowController, WithoutTheRestOfTheApplicationItShowsAndDoesNothingElse)
{
    LibraryRig rig;
    rig.engine.copyAndTick(enginetest::textCopy(u"one"_s));
    LibraryWindowController::Services services =
        rig.parts.services(*rig.engine.engine, rig.engine.clock, rig.scheduler, rig.defaults, rig.folder);
    services.desktop = nullptr;
    services.panel = nullptr;
    services.host = nullptr;
    LibraryWindowController alone(std::move(services));
    alone.show();
    ASSERT_NE(alone.window(), nullptr);
    EXPECT_NE(alone.window()->findChild<QQuickItem *>(u"libraryView"_s), nullptr);
    EXPECT_EQ(alone.model().target(), std::nullopt);

    vavi::VaviLibraryViewModel &model = alone.model();
    const vavi::Pinboard board = model.pinboards().newPinboard(u"Stack"_s);
    model.pinboards().addToPinboard({rig.engine.engine->history().constFirst().id}, board.id, std::nullopt);
    alone.pasteAsStack(board);
    alone.actions().openSettings();
    rig.scheduler.advance(1);
    EXPECT_TRUE(rig.parts.calls.isEmpty()) << rig.parts.calls.join(u", "_s).toStdString();
    EXPECT_EQ(rig.parts.host.enginesAsked, 0);
}

TEST(LibraryWindowController, AMovedFrameIsRestoredByTheNextRun)
{
    const QString folder = testenv::freshFolder(u"library"_s);
    QRect moved;
    {
        LibraryRig first(LibraryView::bare, folder);
        first.controller->show();
        // A frame the offscreen platform's screen of 800 by 600 holds, which places it as it
        // will place it again.
        QQuickWindow *window = first.controller->window();
        window->setGeometry(QRect(0, 20, 800, 570));
        // The window system reports the move back through the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            moved = window->geometry();
            return moved.size() == QSize(800, 570)
                   && first.defaults.value(QString(WindowFrame::key)) == WindowFrame::stored(moved);
        }));
    }
    LibraryRig second(LibraryView::bare, folder);
    second.controller->show();
    EXPECT_EQ(second.controller->window()->geometry(), moved);
}

TEST(LibraryWindowController, KeysActBeforeTheMenusShortcuts)
{
    LibraryRig rig(LibraryView::real);
    rig.engine.copyAndTick(enginetest::textCopy(u"one"_s));
    rig.engine.copyAndTick(enginetest::textCopy(u"two"_s));
    rig.controller->show();
    QQuickWindow *window = rig.controller->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    // A menu's shortcut on Ctrl+K, as Edit › Copy has Ctrl+C.
    QQmlComponent component(&rig.qml);
    component.setData("import QtQuick\nShortcut { sequence: \"Ctrl+K\"; property int fired: 0; onActivated: fired++ }",
                      QUrl());
    std::unique_ptr<QObject> shortcut(component.create());
    ASSERT_TRUE(shortcut) << component.errorString().toStdString();
    shortcut->setParent(window->contentItem());

    QTest::keyClick(window, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(rig.controller->ui().showActions(), 1);
    EXPECT_EQ(shortcut->property("fired").toInt(), 0);
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(rig.controller->ui().focusSearch(), 2);
    // The search field has the keys until Escape takes the focus from it.
    ASSERT_TRUE(window->activeFocusItem());
    EXPECT_TRUE(window->activeFocusItem()->inputMethodQuery(Qt::ImEnabled).toBool());
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_FALSE(window->activeFocusItem() && window->activeFocusItem()->inputMethodQuery(Qt::ImEnabled).toBool());

    // Down moves the selection from the newest copy to the next; a letter goes on.
    ASSERT_TRUE(rig.controller->model().selected());
    EXPECT_EQ(rig.controller->model().selected()->text, u"two"_s);
    QTest::keyClick(window, Qt::Key_Down);
    EXPECT_EQ(rig.controller->model().selected()->text, u"one"_s);
    rig.controller->model().setQuery(u"o"_s);
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_TRUE(rig.controller->model().query().isEmpty());

    // Ctrl+2 lays the copies out as a grid, and the detail column follows.
    QTest::keyClick(window, Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(rig.controller->model().layout(), vavi::VaviLibraryLayout::grid);
    EXPECT_EQ(rig.controller->detail(), u"grid"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.item(u"gridPage"_s) != nullptr; }));
}

TEST(LibraryWindowController, TheListIsSizedFromTheStoredWidthAndTheSidebar)
{
    LibraryRig rig(LibraryView::real);
    rig.controller->show();
    QQuickWindow *window = rig.controller->window();
    // Once framed the window is fitted to the screen; the test's size is given after that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
    window->resize(WindowFrame::minimum);
    QQuickItem *list = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (list = rig.item(u"listColumn"_s)) != nullptr; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->width() == 264; })) << list->width();
    QQuickItem *hide = testenv::ViewSnippets::item(rig.item(u"sidebarPage"_s), u"hideSidebar"_s);
    ASSERT_NE(hide, nullptr);
    EXPECT_FALSE(rig.item(u"showSidebar"_s)->isVisible());
    QMetaObject::invokeMethod(rig.item(u"sidebarPage"_s), "hideRequested");
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->width() == 400; })) << list->width();
    EXPECT_TRUE(list->findChild<QQuickItem *>(u"showSidebar"_s)->isVisible());

    // The divider stores what it is given, held in range.
    rig.controller->setListWidth(900);
    EXPECT_EQ(rig.defaults.value(u"vaviLibraryListWidth"_s).toDouble(), 560);
    EXPECT_TRUE(QTest::qWaitFor([&] { return list->width() == 520; })) << list->width();
}

// Under the window manager's title bar and the menu bar the sidebar's list starts at its top:
// the hide button sits at the end of the first header's line, not in a band of its own above
// the list that held nothing else. That band left the top 46 points of the sidebar empty.
TEST(LibraryWindowController, TheSidebarStartsAtItsTopWithTheHideButtonBesideTheFirstHeader)
{
    LibraryRig rig(LibraryView::real);
    rig.controller->show();
    QQuickItem *sidebar = nullptr;
    QQuickItem *hide = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        sidebar = rig.item(u"sidebarPage"_s);
        hide = testenv::ViewSnippets::item(sidebar, u"hideSidebar"_s);
        return hide != nullptr;
    }));
    QQuickItem *header = testenv::ViewSnippets::item(sidebar, u"header"_s);
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->property("text").toString(), u"Library"_s);
    const QRectF title = header->mapRectToItem(sidebar, QRectF(0, 0, header->width(), header->height()));
    const QRectF button = hide->mapRectToItem(sidebar, QRectF(0, 0, hide->width(), hide->height()));
    EXPECT_LT(title.top(), 16) << "the sidebar's top is empty";
    EXPECT_NEAR(title.center().y(), button.center().y(), 1) << "the first header and the button share a line";
    EXPECT_LE(title.right(), button.left()) << "the header's title runs under the button";
    EXPECT_GE(button.right(), sidebar->width() - 12) << "the button sits at the line's end";
}

TEST(LibraryWindowController, QuickLookFollowsANewSelectionAndClosesWithTheWindow)
{
    LibraryRig rig;
    rig.engine.copyAndTick(enginetest::textCopy(u"first copy"_s));
    rig.engine.copyAndTick(enginetest::textCopy(u"second copy"_s));
    rig.controller->show();
    const auto previewed = [&] {
        const QList<QUrl> &urls = rig.controller->quickLook().urls();
        return urls.isEmpty() ? QString() : urls.constFirst().fileName();
    };
    rig.controller->toggleQuickLook(*rig.controller->model().selected());
    ASSERT_TRUE(rig.controller->quickLook().isVisible());
    EXPECT_TRUE(previewed().startsWith(u"second copy"_s)) << previewed().toStdString();

    rig.controller->model().moveSelection(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return previewed().startsWith(u"first copy"_s); })) << previewed().toStdString();

    rig.controller->window()->close();
    EXPECT_FALSE(rig.controller->quickLook().isVisible());
    // Closed, it stays closed when the selection moves on.
    rig.controller->model().moveSelection(-1);
    QTest::qWait(50);
    EXPECT_FALSE(rig.controller->quickLook().isVisible());
}

// A closed library does nothing for each new copy: its lists are brought up to date once, when
// it is shown again, before it draws.
TEST(LibraryWindowController, AHiddenLibraryFollowsTheHistoryOnlyWhenShownAgain)
{
    LibraryRig rig(LibraryView::real);
    rig.engine.copyAndTick(enginetest::textCopy(u"before the show"_s));
    vavi::VaviLibraryViewModel &model = rig.controller->model();
    QSignalSpy refreshes(&model, &vavi::VaviLibraryViewModel::groupsChanged);
    rig.controller->show();
    EXPECT_EQ(model.items().value(0).plainText(), u"before the show"_s);

    rig.controller->window()->close();
    refreshes.clear();
    for (const QString &text : {u"one"_s, u"two"_s, u"three"_s})
        rig.engine.copyAndTick(enginetest::textCopy(text));
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(refreshes.size(), 0) << "the hidden library refreshed for a copy";

    rig.controller->show();
    EXPECT_EQ(refreshes.size(), 1) << "one refresh for all the copies it missed";
    EXPECT_EQ(model.items().value(0).plainText(), u"three"_s);
    rig.engine.copyAndTick(enginetest::textCopy(u"while shown"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.items().value(0).plainText() == u"while shown"_s; }));
}

} // namespace
