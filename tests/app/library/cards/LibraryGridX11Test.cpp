#include "app/library/window/LibraryWindowController.h"

#include "core/capture/DetectedVavi.h"
#include "core/capture/VaviPaster.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryItemList.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/records/VaviHistory.h"
#include "kit/concurrency/TimerScheduler.h"
#include "kit/files/UserDefaults.h"
#include "platform/SystemClock.h"
#include "platform/fake/FakeClock.h"
#include "platform/x11/WorkspaceActivator.h"
#include "platform/x11/X11FrontApps.h"
#include "platform/x11/clipboard/SystemPasteboard.h"
#include "platform/x11/keys/XTestPasteTyper.h"
#include "tests/app/library/window/LibraryWindowParts.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/platform/x11/X11TestKeys.h"
#include "tests/support/PasteTarget.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>


#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The real library window on the test's X server with a window manager, over an engine that
// pastes through the X server's clipboard and XTest into another program, x11_paste_target.
// Keys and the pointer are moved through XTest as a user would.
class LibraryGridX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered window keeps its pictures and paint engines until the process ends;
    // they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    LibraryGridX11()
    {
        pasteboard = std::make_shared<platform::SystemPasteboard>(QGuiApplication::clipboard());
        auto paster = std::make_shared<vavi::VaviPaster>(
            pasteboard, std::make_shared<platform::XTestPasteTyper>(), std::make_shared<platform::WorkspaceActivator>(apps),
            [] { return true; }, 0.12, u"app.orlanthe.vavi"_s, scheduler);
        vavi::VaviEngine::Seams seams;
        seams.pasteboard = pasteboard;
        seams.paster = std::move(paster);
        seams.clock = clock;
        seams.scheduler = &scheduler;
        engine = std::make_unique<vavi::VaviEngine>(std::move(seams));
        engine->updateSettings([](vavi::VaviSettings &settings) { settings.retention = vavi::VaviRetention::unlimited; });
        controller = std::make_unique<app::LibraryWindowController>(parts.services(*engine, clock, scheduler, defaults, folder));
    }

    ~LibraryGridX11() override
    {
        controller.reset();
        target.stop();
    }

    // Copies made in one morning, the first oldest, so that the last lands on top of one day.
    void copy(int count)
    {
        const QDateTime morning(QDate(2024, 3, 13), QTime(8, 0), QTimeZone::utc());
        clock->setNow(kit::Date::fromDateTime(morning.addSecs(3600)));
        for (int i = 0; i < count; ++i) {
            const vavi::VaviItem item = vavi::VaviItem::make(
                {.id = clock->newID(), .kind = vavi::VaviKind::text, .text = u"copy %1"_s.arg(i, 2, 10, QChar(u'0')),
                 .date = kit::Date::fromDateTime(morning.addSecs(i * 60))});
            engine->edits().keep(vavi::DetectedVavi{.item = item, .imageData = std::nullopt, .thumbnail = std::nullopt});
        }
    }

    // Puts the paste target in front, then opens the library over it, as its shortcut does.
    void openOverTarget()
    {
        ASSERT_TRUE(target.start());
        ASSERT_TRUE(target.activate());
        // The library asks the desktop what is in front as it shows.
        parts.desktop.front = apps->frontmost();
        controller->show();
        QQuickWindow *window = controller->window();
        ASSERT_NE(window, nullptr);
        window->setGeometry(QRect(40, 40, 1100, 700));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
        target.output(std::chrono::milliseconds(0));
    }

    // Waits until the window has drawn a frame after everything so far.
    bool drawn() const
    {
        QSignalSpy frames(controller->window(), &QQuickWindow::frameSwapped);
        controller->window()->update();
        return frames.wait(5000);
    }

    vavi::VaviLibraryViewModel &model() { return controller->model(); }
    QUuid idAt(int row) { return model().itemList().data(model().itemList().index(row), vavi::VaviLibraryItemList::idRole).toUuid(); }
    int selectedRow() { return model().itemList().rowOf(model().selectedID().value_or(QUuid())); }

    // The drawn card whose title reads `title`.
    QQuickItem *card(const QString &title) const
    {
        for (QQuickItem *item : panelview::PanelViewRig::all(controller->window()->contentItem(), u"card"_s)) {
            QQuickItem *caption = panelview::PanelViewRig::all(item, u"cardTitle"_s).value(0);
            if (item->isVisible() && caption && caption->property("text").toString() == title)
                return item;
        }
        return nullptr;
    }

    platform::SystemClock systemClock;
    kit::TimerScheduler scheduler{systemClock};
    std::shared_ptr<platform::FakeClock> clock = std::make_shared<platform::FakeClock>();
    std::shared_ptr<platform::X11FrontApps> apps = std::make_shared<platform::X11FrontApps>(platform::X11FrontApps::Entries{});
    std::shared_ptr<platform::SystemPasteboard> pasteboard;
    std::unique_ptr<vavi::VaviEngine> engine;
    QString folder = testenv::freshFolder(u"library"_s);
    kit::UserDefaults defaults = kit::UserDefaults::atPath(folder + u"/defaults.conf"_s);
    QQmlEngine qml;
    librarytest::WindowParts parts{[this]() -> QQmlEngine & { return qml; }};
    PasteTarget target;
    std::unique_ptr<app::LibraryWindowController> controller;
};

TEST_F(LibraryGridX11, CtrlTwoShowsTheGridWhereDownMovesAWholeRowAndADoubleClickPastes)
{
    // More than two rows of cards at as many columns as this window can lay out.
    copy(16);
    ASSERT_NO_FATAL_FAILURE(openOverTarget());
    ASSERT_EQ(model().layout(), vavi::VaviLibraryLayout::list);

    ASSERT_TRUE(xdotool({u"key"_s, u"--clearmodifiers"_s, u"ctrl+2"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return model().layout() == vavi::VaviLibraryLayout::grid; }, 5000))
        << "Ctrl+2 left the list";
    ASSERT_TRUE(QTest::qWaitFor([&] { return card(u"copy 15"_s) != nullptr; }, 10000)) << "no cards drawn";
    const int columns = controller->ui().gridColumns();
    ASSERT_GT(columns, 1) << "a single column would move as the list does";
    ASSERT_LT(2 * columns, 16);

    model().setSelectedID(idAt(0));
    ASSERT_EQ(selectedRow(), 0);
    ASSERT_TRUE(xdotool({u"key"_s, u"--clearmodifiers"_s, u"Down"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return selectedRow() != 0; }, 5000)) << "Down moved nothing";
    EXPECT_EQ(selectedRow(), columns);
    ASSERT_TRUE(xdotool({u"key"_s, u"--clearmodifiers"_s, u"Down"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return selectedRow() == 2 * columns; }, 5000)) << selectedRow();

    // A card of the second row, neither the one selected nor the newest, where the last frame
    // placed it: rows of cards are laid out as a frame is drawn.
    ASSERT_TRUE(drawn());
    const QString title = u"copy %1"_s.arg(15 - columns - 1, 2, 10, QChar(u'0'));
    QQuickItem *chosen = card(title);
    ASSERT_TRUE(chosen) << title.toStdString();
    // Placed within the window as the X server has it, whatever frame the window manager added.
    const QPoint middle = chosen->mapToScene(QPointF(chosen->width() / 2, chosen->height() / 2)).toPoint();
    ASSERT_TRUE(xdotool({u"mousemove"_s, u"--window"_s, QString::number(controller->window()->winId()),
                         QString::number(middle.x()), QString::number(middle.y())}));
    QTest::qWait(100);
    const QUuid pasted = idAt(columns + 1);
    ASSERT_TRUE(xdotool({u"click"_s, u"--repeat"_s, u"2"_s, u"--delay"_s, u"80"_s, u"1"_s}));

    ASSERT_TRUE(target.waitForLine(u"paste "_s, std::chrono::milliseconds(10000))) << "nothing pasted";
    EXPECT_EQ(target.output(std::chrono::milliseconds(500)).filter(u"paste "_s), QStringList{u"paste "_s + title});
    EXPECT_EQ(model().selectedID(), pasted) << "the double click selects the card it pastes";
}

} // namespace
