#include "tests/app/settings/window/SettingsWindowsRig.h"

#include "app/settings/pages/SettingsStorage.h"
#include "core/capture/engine/VaviEngine.h"
#include "tests/platform/x11/X11TestKeys.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QQmlEngine>
#include <QScreen>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using app::SettingsWindowController;
using settingstest::SettingsWindowsRig;
using vavi::VaviSettingsPage;
using namespace Qt::StringLiterals;

namespace {

// Drawn in software: the virtual display's OpenGL driver keeps allocations past the process's
// last window, which the leak check would count.
class SettingsWindowX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered pages keep their pictures and paint engines until the process
    // ends; they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
};

bool shownAndExposed(QQuickWindow *window)
{
    return window && window->isVisible() && window->isExposed();
}

TEST_F(SettingsWindowX11, CtrlCommaInTheLibraryOpensSettingsWhereItWasLeft)
{
    SettingsWindowsRig rig;
    rig.library->show();
    QQuickWindow *library = rig.library->window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(library));
    EXPECT_EQ(rig.settings->window(), nullptr);

    rig.panelShown = true;
    ASSERT_TRUE(xdotool({u"key"_s, u"--clearmodifiers"_s, u"ctrl+comma"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAndExposed(rig.settings->window()); }, 10000));
    EXPECT_EQ(rig.steps, (QStringList{u"hide panel"_s, u"settings"_s}));
    QQuickWindow *settings = rig.settings->window();
    EXPECT_EQ(settings->title(), u"Pellmar Clipboard Settings"_s);
    EXPECT_FALSE(settings->flags() & Qt::WindowMaximizeButtonHint);

    // Closed by the window manager and opened again: the same page and search.
    rig.settings->router().open(VaviSettingsPage::history);
    rig.settings->router().setSearch(u"keep"_s);
    settings->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !settings->isVisible(); }, 5000));
    rig.library->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(library));
    ASSERT_TRUE(xdotool({u"key"_s, u"--clearmodifiers"_s, u"ctrl+comma"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownAndExposed(rig.settings->window()); }, 10000));
    EXPECT_EQ(rig.settings->window(), settings);
    EXPECT_EQ(rig.settings->router().page(), VaviSettingsPage::history);
    EXPECT_EQ(rig.settings->router().search(), u"keep"_s);
}

TEST_F(SettingsWindowX11, AMovedFrameSurvivesARelaunch)
{
    const QString folder = testenv::freshFolder(u"windows"_s);
    QRect moved;
    {
        SettingsWindowsRig first({.folder = folder});
        first.settings->show();
        QQuickWindow *window = first.settings->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(xdotool({u"windowmove"_s, QString::number(window->winId()), u"60"_s, u"50"_s}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->x() != 0 && first.defaults.contains(
                                                                          QString(SettingsWindowController::frameKey)); },
                                    5000));
        QTest::qWait(200);
        moved = window->geometry();
        EXPECT_EQ(first.defaults.value(QString(SettingsWindowController::frameKey)),
                  QVariant(u"%1 %2 %3 %4"_s.arg(moved.x()).arg(moved.y()).arg(moved.width()).arg(moved.height())));
    }
    SettingsWindowsRig second({.folder = folder});
    second.settings->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.settings->window()));
    EXPECT_EQ(second.settings->window()->size(), moved.size());
    EXPECT_NEAR(second.settings->window()->x(), moved.x(), 2);
    EXPECT_NEAR(second.settings->window()->y(), moved.y(), 2);
}

// A frame kept as tall as the screen's visible area, as from a run at another scale: placed as
// kept, the window manager's title bar would lie above the screen. Once the window is framed
// it is fitted inside the visible area, title bar and all.
TEST_F(SettingsWindowX11, AFrameAsTallAsTheScreenIsFittedOnceFramed)
{
    SettingsWindowsRig rig;
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    rig.defaults.setValue(QString(SettingsWindowController::frameKey),
                          u"%1 %2 820 %3"_s.arg(free.left() + 40).arg(free.top()).arg(free.height()));
    rig.settings->show();
    QQuickWindow *window = rig.settings->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !window->frameMargins().isNull() && free.contains(window->frameGeometry()); }, 5000))
        << "frame at " << window->frameGeometry().y() << ", " << window->frameGeometry().height()
        << " high, on a visible area " << free.y() << ", " << free.height() << " high";
}

TEST_F(SettingsWindowX11, TheStorageBarFillsWhenTheMeasureArrivesWithoutAResize)
{
    SettingsWindowsRig rig({.store = enginetest::WithStore::yes,
                            .settingsView = QUrl(u"qrc:/Pellmar/Settings/SettingsWindow.qml"_s)});
    ASSERT_TRUE(rig.engine.open());
    rig.engine.engine->setScheduleSave([](std::function<void()> save) { save(); });

    rig.settings->show(VaviSettingsPage::history);
    QQuickWindow *window = rig.settings->window();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QQuickItem *page = testenv::ViewSnippets::item(window->contentItem(), u"page-history"_s);
    ASSERT_TRUE(page);
    auto *storage = page->property("item").value<QObject *>()->findChild<app::SettingsStorage *>(u"storage"_s);
    QQuickItem *bar = testenv::ViewSnippets::item(page, u"bar"_s);
    ASSERT_TRUE(storage && bar);
    // The empty history is measured and drawn: a bare track.
    QTest::qWait(300);
    testenv::ViewSnippets::polish(window->contentItem());
    EXPECT_EQ(testenv::ViewSnippets::item(bar, u"segment0"_s), nullptr);
    const QSize size = window->size();
    const double width = bar->width();
    EXPECT_GT(width, 100);

    // A copy is saved while the page shows, and measured again; the measurement comes from the
    // store's thread: text alone, the whole track less the three gaps, in a window nobody resized.
    rig.engine.copyAndTick(enginetest::textCopy(u"A copy the sealed history keeps on disk"_s));
    ASSERT_TRUE(rig.engine.settle());
    storage->measure();
    ASSERT_TRUE(QTest::qWaitFor([&] { return storage->parts().at(2).toMap().value(u"bytes"_s).toLongLong() > 0; }, 10000));
    QQuickItem *segment = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (segment = testenv::ViewSnippets::item(bar, u"segment0"_s)); }, 2000));
    ASSERT_TRUE(segment);
    EXPECT_EQ(bar->width(), width);
    EXPECT_NEAR(segment->width(), width - 6, 0.5);
    EXPECT_EQ(testenv::ViewSnippets::item(bar, u"segment1"_s), nullptr);
    EXPECT_EQ(window->size(), size);
}

} // namespace
