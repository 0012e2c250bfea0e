/*
 * Drags a board in the real settings window with the real pointer and follows the new order into
 * the library's sidebar and through a relaunch. A first rig fills the store, does the drag and
 * flushes its saves; a second rig on the same folder and key store must then read the same order
 * back. Order is taken from two places, the engine's list and the visible sidebar rows, and both
 * have to agree. Waits poll with a time limit because the windows and the pointer work
 * asynchronously.
 */
#include "core/capture/engine/PinsAndBoards.h"
#include "tests/app/settings/window/SettingsWindowsRig.h"

#include "core/capture/engine/VaviEngine.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/support/PointerDrag.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <algorithm>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using settingstest::SettingsWindowsRig;
using namespace Qt::StringLiterals;

namespace {

// The settings window on its Pinboards page beside the library window, both real, over an
// engine with a sealed store holding the boards A, B, C and D; rows are dragged with the real
// pointer.
class SettingsPinboardsPageX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered windows keep their pictures and paint engines until the process
    // ends; they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    // Has to run before any window is created, since Qt fixes its graphics API with the first one.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // The first launch passes null for `keys`; the relaunch passes the store the first one used,
    // so the sealed data can be opened again.
    static SettingsWindowsRig::Launch launch(const QString &folder, std::shared_ptr<platform::ScriptedKeyStore> keys)
    {
        return {.folder = folder,
                .store = enginetest::WithStore::yes,
                .keys = std::move(keys),
                .settingsView = QUrl(u"qrc:/Pellmar/Settings/SettingsWindow.qml"_s)};
    }

    // Shows the library window on the left and the settings window's Pinboards page on the
    // right, each exposed.
    static void showBoth(SettingsWindowsRig &rig)
    {
        rig.library->show();
        QQuickWindow *library = rig.library->window();
        ASSERT_TRUE(library);
        library->setGeometry(QRect(10, 30, 700, 600));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(library));
        rig.settings->show(vavi::VaviSettingsPage::pinboards);
        QQuickWindow *settings = rig.settings->window();
        ASSERT_TRUE(settings);
        // The library reaches from x 10 to 710, so the two windows overlap from 440 on. The
        // settings window is therefore shown last and must be active before the pointer goes to
        // its rows.
        settings->setPosition(440, 30);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(settings));
        ASSERT_TRUE(QTest::qWaitForWindowActive(settings));
    }

    // The boards' names as the library's sidebar lists them, top to bottom.
    static QStringList sidebarOrder(const SettingsWindowsRig &rig)
    {
        // The search returns items in tree order, which need not be the order on screen, so hidden
        // rows are dropped and the rest sorted by their height in the scene.
        QList<QQuickItem *> rows = panelview::PanelViewRig::all(rig.library->window()->contentItem(), u"boardRow"_s);
        rows.removeIf([](const QQuickItem *row) { return !row->isVisible(); });
        std::ranges::sort(rows, {}, [](const QQuickItem *row) { return row->mapToScene({0, 0}).y(); });
        QStringList names;
        for (const QQuickItem *row : rows)
            names.append(row->property("title").toString());
        return names;
    }

    static QStringList engineOrder(const SettingsWindowsRig &rig)
    {
        QStringList names;
        for (const vavi::Pinboard &board : rig.engine.engine->pinboards())
            names.append(board.name);
        return names;
    }

    // The middle of the settings page's row `index`, in the settings window.
    static std::optional<QPoint> rowCentre(const SettingsWindowsRig &rig, int index)
    {
        QQuickItem *row = testenv::ViewSnippets::item(rig.settings->window()->contentItem(),
                                                      u"boardRow-"_s + QString::number(index));
        // No point is given for a missing or hidden row, so the test stops before it drags from or
        // to a wrong place.
        if (!row || !row->isVisible())
            return std::nullopt;
        return row->mapToScene({row->width() / 2, row->height() / 2}).toPoint();
    }
};

TEST_F(SettingsPinboardsPageX11, TheFirstRowDraggedOverTheThirdLeadsTheLibraryAndSurvivesARelaunch)
{
    const QString folder = testenv::freshFolder(u"windows"_s);
    const QStringList dragged{u"B"_s, u"C"_s, u"A"_s, u"D"_s};
    // Declared outside the block so that the key store outlives the first launch.
    std::shared_ptr<platform::ScriptedKeyStore> keys;
    {
        // Lives only inside this block, so the first engine and its windows are gone before the
        // folder is opened again.
        SettingsWindowsRig first(launch(folder, nullptr));
        ASSERT_TRUE(first.engine.open());
        for (const QString &name : {u"A"_s, u"B"_s, u"C"_s, u"D"_s})
            first.engine.engine->boards().add(name, u"blue"_s, u"star.fill"_s);
        keys = first.engine.keys;
        showBoth(first);
        ASSERT_TRUE(QTest::qWaitFor([&] { return sidebarOrder(first) == QStringList{u"A"_s, u"B"_s, u"C"_s, u"D"_s}; }, 5000))
            << sidebarOrder(first).join(u',').toStdString();

        // All three points are measured before the drag; the boards move during it, but the places
        // in the list stay put.
        const std::optional<QPoint> from = rowCentre(first, 0);
        const std::optional<QPoint> over = rowCentre(first, 1);
        const std::optional<QPoint> onto = rowCentre(first, 2);
        ASSERT_TRUE(from && over && onto);
        const QString window = QString::number(first.settings->window()->winId());
        // The first move of 12 pixels goes past Qt's usual drag distance of 10. Crossing the
        // second row gives B, A, C, D and reaching the third gives B, C, A, D; the last small move
        // stays near that row's centre.
        const bool moved = pointerdrag::run(
            pointerdrag::steps({window, *from}, {{window, *from + QPoint(0, 12)},
                                                 {window, *over},
                                                 {window, *onto},
                                                 {window, *onto + QPoint(2, 3)}}),
            [&] {
                // Lets the windows handle their events between looks; the drag counts only once
                // the engine and the sidebar both show the new order.
                QTest::qWait(50);
                return engineOrder(first) == dragged && sidebarOrder(first) == dragged;
            },
            std::chrono::milliseconds(15000));
        ASSERT_TRUE(moved) << engineOrder(first).join(u',').toStdString() << " / "
                           << sidebarOrder(first).join(u',').toStdString() << " from " << from->x() << ","
                           << from->y() << " onto " << onto->x() << "," << onto->y() << " in "
                           << first.settings->window()->x() << "," << first.settings->window()->y() << " "
                           << first.settings->window()->width() << "x" << first.settings->window()->height();
        // Forces the order to disk while the engine still exists, as the relaunch can only read
        // what was written.
        ASSERT_EQ(first.engine.engine->flushSaves(), vavi::FlushOutcome::written);
    }

    SettingsWindowsRig again(launch(folder, keys));
    ASSERT_TRUE(again.engine.open());
    // Read before any window is shown, so this order can only come from the store.
    EXPECT_EQ(engineOrder(again), dragged) << "the sealed history keeps the boards' order";
    showBoth(again);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sidebarOrder(again) == dragged; }, 5000))
        << sidebarOrder(again).join(u',').toStdString();
}

} // namespace
