#include "kit/house/qml/settings/HouseSettingsQmlModule.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSGRendererInterface>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <algorithm>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Real pointer and key input through the X server, as a user would give it: the window manager
// only moves and resizes a window for input it sees itself.
void settingsWindowInput(const QStringList &arguments)
{
    QProcess xdotool;
    xdotool.start(u"xdotool"_s, arguments);
    ASSERT_TRUE(xdotool.waitForFinished(10000)) << "xdotool did not finish";
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();
}

QStringList settingsPointerAt(QPoint at)
{
    return {u"mousemove"_s, QString::number(at.x()), QString::number(at.y())};
}

// The settings window shell on an X display with openbox and no compositor.
class HouseSettingsWindowX11 : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        kit::HouseSettingsQmlModule::install(engine);
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Pellmar.HouseSettings\n"
                          "HouseSettingsWindow { x: 200; y: 150; width: 600; height: 400 }",
                          QUrl(u"qrc:/HouseSettingsWindowX11.qml"_s));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Where the window is on the screen, as the X server has it: the window manager does not
    // tell a window that it only moved.
    QPoint onScreen() const
    {
        QProcess xdotool;
        xdotool.start(u"xdotool"_s, {u"getwindowgeometry"_s, QString::number(window->winId())});
        if (!xdotool.waitForFinished(10000))
            return {};
        static const QRegularExpression position(u"Position: (-?\\d+),(-?\\d+)"_s);
        const QRegularExpressionMatch found = position.match(QString::fromUtf8(xdotool.readAllStandardOutput()));
        return found.hasMatch() ? QPoint(found.captured(1).toInt(), found.captured(2).toInt()) : QPoint();
    }

    // Presses at `from` (window coordinates), drags by `by` once one of the window's drag
    // handlers has handed the drag to the window manager, releases, and waits for `done`.
    void drag(QPoint from, QPoint by, const std::function<bool()> &done)
    {
        // A handler is active only until the window manager grabs the pointer: its first
        // activation is what counts.
        std::vector<std::unique_ptr<QSignalSpy>> activations;
        // Handlers are children of their items, which a repeater's delegates are only in the
        // tree of items.
        std::vector<QQuickItem *> items{window->contentItem()};
        for (std::size_t at = 0; at < items.size(); ++at) {
            const QList<QQuickItem *> below = items[at]->childItems();
            items.insert(items.end(), below.begin(), below.end());
            for (QObject *object : items[at]->children()) {
                if (QByteArray(object->metaObject()->className()).contains("DragHandler"))
                    activations.push_back(std::make_unique<QSignalSpy>(object, SIGNAL(activeChanged())));
            }
        }
        ASSERT_FALSE(activations.empty());
        const QPoint start = window->mapToGlobal(from);
        settingsWindowInput(settingsPointerAt(start) << u"mousedown"_s << u"1"_s);
        // Past the drag threshold, so the view starts the system move or resize.
        settingsWindowInput(settingsPointerAt(start + QPoint(12, 12)));
        // The handler lets go once the window manager has taken the pointer over: then the
        // window manager sees the rest of the drag.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return std::any_of(activations.begin(), activations.end(), [](const auto &spy) { return spy->size() >= 2; });
        }, 5000));
        settingsWindowInput(settingsPointerAt(start + QPoint(12, 12) + by));
        // The window manager may finish the move only at the release.
        settingsWindowInput({u"mouseup"_s, u"1"_s});
        EXPECT_TRUE(QTest::qWaitFor(done, 5000));
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
};

} // namespace

TEST_F(HouseSettingsWindowX11, DraggingTheBackgroundMovesTheWindow)
{
    const QPoint before = onScreen();
    drag({300, 200}, {60, 40}, [&] { return onScreen() == before + QPoint(60, 40); });
    EXPECT_FALSE(before.isNull());
    EXPECT_EQ(window->size(), QSize(600, 400));
}

TEST_F(HouseSettingsWindowX11, DraggingTheEdgeBandResizesTheWindow)
{
    const QSize before = window->size();
    drag({597, 200}, {60, 0}, [&] { return window->width() == before.width() + 60; });
    EXPECT_EQ(window->height(), before.height());
}

TEST_F(HouseSettingsWindowX11, CtrlWClosesTheWindow)
{
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isActive(); }, 5000));
    settingsWindowInput({u"key"_s, u"ctrl+w"_s});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isVisible(); }, 5000));
}

TEST_F(HouseSettingsWindowX11, WithoutACompositorTheWindowIsShapedToItsOutline)
{
    const QRegion mask = window->mask();
    EXPECT_FALSE(mask.contains(QPoint(1, 1)));
    EXPECT_FALSE(mask.contains(QPoint(598, 398)));
    EXPECT_TRUE(mask.contains(QPoint(300, 200)));
    EXPECT_TRUE(mask.contains(QPoint(300, 0)));
    EXPECT_TRUE(mask.contains(QPoint(0, 200)));

    // On screen the corner shows what lies behind the window, not black.
    const QPoint corner = window->mapToGlobal(QPoint(1, 1));
    QScreen *screen = window->screen();
    const auto cornerPixel = [&] { return screen->grabWindow(0, corner.x(), corner.y(), 1, 1).toImage().pixelColor(0, 0); };
    const QColor shown = cornerPixel();
    window->hide();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->isExposed(); }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(shown, cornerPixel());

    // Under a compositor the corners are the window's own, translucent: no shape.
    window->setProperty("compositing", true);
    EXPECT_TRUE(window->mask().isEmpty());
}
