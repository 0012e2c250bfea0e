#pragma once

#include "app/library/window/LibraryWindowController.h"

#include "app/library/detail/LibraryDetailModel.h"
#include "core/capture/DetectedVavi.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/files/UserDefaults.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/app/library/window/LibraryWindowParts.h"
#include "tests/app/panel/PanelViewRig.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

// The real library window on the test's X server with a window manager, over an engine of
// fakes whose copies the test keeps as if captured, and a scheduler moved by hand (the pane's
// selection rest, the editor's saves).
class LibraryWindowX11Rig : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered window keeps its pictures and paint engines until the process ends;
    // they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    LibraryWindowX11Rig()
    {
        engine.engine->updateSettings([](vavi::VaviSettings &settings) { settings.retention = vavi::VaviRetention::unlimited; });
        controller = std::make_unique<app::LibraryWindowController>(
            parts.services(*engine.engine, engine.clock, scheduler, defaults, folder));
    }

    // A copy kept as if just captured, a minute after the one before, so it lands on top.
    vavi::VaviItem keep(vavi::VaviItem::Content content)
    {
        const QDateTime morning(QDate(2024, 3, 13), QTime(8, 0), QTimeZone::utc());
        content.id = engine.clock->newID();
        content.date = kit::Date::fromDateTime(morning.addSecs(60 * m_kept++));
        engine.clock->setNow(kit::Date::fromDateTime(morning.addSecs(60 * m_kept + 3600)));
        const vavi::VaviItem item = vavi::VaviItem::make(std::move(content));
        engine.engine->edits().keep(vavi::DetectedVavi{.item = item, .imageData = std::nullopt, .thumbnail = std::nullopt});
        return item;
    }

    // Shows the window at `frame` and waits until the window manager has put it there and given
    // it the keyboard.
    void open(const QRect &frame)
    {
        controller->show();
        QQuickWindow *shown = controller->window();
        ASSERT_NE(shown, nullptr);
        shown->setGeometry(frame);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
        shown->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
        ASSERT_TRUE(QTest::qWaitFor([&] { return shown->size() == frame.size(); }, 5000))
            << "the window manager kept another size";
        settle();
    }
    QQuickWindow *window() const { return controller->window(); }
    app::LibraryDetailModel *detail() const
    {
        return qobject_cast<app::LibraryDetailModel *>(controller->property("detailPane").value<QObject *>());
    }

    // Lets the pane follow a selection at rest, and the window draw what changed.
    void settle()
    {
        scheduler.advance(0.2);
        QCoreApplication::processEvents();
        QTest::qWait(30);
    }

    // Waits for the window's next frame: the items are laid out before each.
    bool drawn() const
    {
        QSignalSpy frame(window(), &QQuickWindow::frameSwapped);
        window()->update();
        return frame.wait(5000);
    }

    // The first visible item of that name; the detail body and the rows are made by views,
    // so their items have no QObject parent to find them by.
    QQuickItem *shown(const QString &name) const
    {
        for (QQuickItem *each : panelview::PanelViewRig::all(window()->contentItem(), name)) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    }
    static QRectF onScene(const QQuickItem *item) { return QRectF(item->mapToScene({0, 0}), item->size()); }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(window(), static_cast<Qt::Key>(key), modifiers);
        settle();
    }
    void select(const vavi::VaviItem &item)
    {
        controller->model().setSelectedID(item.id);
        settle();
    }

    // The engine's copy now; none once it is gone.
    std::optional<vavi::VaviItem> now(const vavi::VaviItem &item) const { return engine.engine->item(item.id); }

    enginetest::Rig engine;
    platform::ManualScheduler scheduler;
    QString folder = testenv::freshFolder(QStringLiteral("library"));
    kit::UserDefaults defaults = kit::UserDefaults::atPath(folder + QStringLiteral("/defaults.conf"));
    QQmlEngine qml;
    librarytest::WindowParts parts{[this]() -> QQmlEngine & { return qml; }};
    std::unique_ptr<app::LibraryWindowController> controller;

private:
    int m_kept = 0;
};
