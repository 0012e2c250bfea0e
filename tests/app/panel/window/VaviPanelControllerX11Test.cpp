#include "tests/app/panel/PanelControllerRig.h"

#include "platform/x11/X11PanelWindow.h"
#include "platform/x11/XcbConnection.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QScreen>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;
using app::KeyPanel;
using app::PanelPlacement;
using paneltest::ControllerRig;
using Close = vavi::VaviPanelFocus::Close;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

QString windowId(const QWindow &window)
{
    return QString::number(window.winId());
}

QString property(const QWindow &window, const QString &name)
{
    return run(u"xprop"_s, {u"-id"_s, windowId(window), name});
}

// Counts how often the X server unmaps a window, as any other client would see it.
class UnmapCounter {
public:
    explicit UnmapCounter(std::uint32_t window) : m_window(window)
    {
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection.get(), window, XCB_CW_EVENT_MASK, &mask);
        m_connection.sync();
    }
    int count()
    {
        m_connection.sync();
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection.get())) {
            if ((event->response_type & 0x7f) == XCB_UNMAP_NOTIFY &&
                reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window == m_window)
                ++m_unmaps;
            std::free(event);
        }
        return m_unmaps;
    }

private:
    platform::XcbConnection m_connection;
    std::uint32_t m_window;
    int m_unmaps = 0;
};

// A red window under the panel that counts the presses it gets.
class Backdrop final : public QRasterWindow {
public:
    int presses = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(QRect(QPoint(), size()), Qt::red);
    }
    void mousePressEvent(QMouseEvent *) override { ++presses; }
};

// Just outside the search card's rounded top-left corner, inside its bounding box.
QPoint outsideTheCorner(const QRect &frame)
{
    return frame.topLeft() + QPoint(int(PanelPlacement::leftMargin) + 3, int(PanelPlacement::topMargin) + 3);
}

// Without a view: Mesa's software renderer keeps allocations until exit that the leak checker
// cannot tell apart under X11 (no frames through the driver), and the window alone is what
// these tests look at.
struct RealRig : ControllerRig {
    explicit RealRig(paneltest::View view = paneltest::View::none)
        : ControllerRig(view, paneltest::Timing::real)
    {
    }
};

TEST(VaviPanelControllerX11, TheWindowIsAboveOffTheTaskbarAndOnEveryDesktop)
{
    RealRig rig;
    rig.controller->showPanel();
    KeyPanel &panel = *rig.controller->panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    for (int round = 0; round < 2; ++round) {
        QString states;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                states = property(panel, u"_NET_WM_STATE"_s);
                return states.contains(u"_NET_WM_STATE_ABOVE"_s) && states.contains(u"_NET_WM_STATE_SKIP_TASKBAR"_s) &&
                       states.contains(u"_NET_WM_STATE_SKIP_PAGER"_s);
            },
            5000))
            << states.toStdString();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return property(panel, u"_NET_WM_DESKTOP"_s).contains(u"4294967295"_s); }, 5000));
        // The window manager drops the states when the window is withdrawn; the next show
        // writes them again.
        rig.controller->hidePanel(Close::dismissed);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isVisible(); }, 5000));
        rig.controller->showPanel();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    }
}

TEST(VaviPanelControllerX11, HidingAndShowingWithinTheFadeNeverUnmaps)
{
    // The fade's time is the test's own, so a busy machine cannot stretch a short wait past it.
    paneltest::ControllerRig rig(paneltest::View::none, paneltest::Timing::manual);
    rig.controller->showPanel();
    KeyPanel &panel = *rig.controller->panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    UnmapCounter unmaps(static_cast<std::uint32_t>(panel.winId()));

    for (int i = 0; i < 5; ++i) {
        rig.controller->hidePanel(Close::dismissed);
        rig.manual.advance(0.1);
        QTest::qWait(20);
        rig.controller->showPanel();
    }
    rig.manual.advance(0.4);
    QTest::qWait(200);
    EXPECT_EQ(unmaps.count(), 0);
    EXPECT_TRUE(panel.isVisible());

    rig.controller->hidePanel(Close::dismissed);
    rig.manual.advance(0.2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return unmaps.count() == 1; }, 5000));
}

TEST(VaviPanelControllerX11, WithoutACompositorTheMarginsShowWhatIsBelow)
{
    Backdrop backdrop;
    backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
    backdrop.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));

    RealRig rig;
    rig.controller->showPanel();
    KeyPanel &panel = *rig.controller->panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    EXPECT_EQ(panel.translucency(), KeyPanel::Translucency::opaque);
    const QRect frame = panel.geometry();
    const QPoint margin = frame.topLeft() + QPoint(10, 10);
    const QPoint card = frame.topLeft() + QPoint(int(PanelPlacement::leftMargin) + 40, int(PanelPlacement::topMargin) + 20);
    const QPoint corner = outsideTheCorner(frame);
    QColor marginColour;
    QColor cardColour;
    QColor cornerColour;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
            marginColour = screen.pixelColor(margin);
            cardColour = screen.pixelColor(card);
            cornerColour = screen.pixelColor(corner);
            return marginColour == QColor(Qt::red) && cardColour != QColor(Qt::red) && cornerColour == QColor(Qt::red);
        },
        5000))
        << marginColour.name().toStdString() << " " << cardColour.name().toStdString() << " "
        << cornerColour.name().toStdString();
}

// A drag of a card hands the move to the window manager (openbox under Xvfb does not carry out
// moves asked for by XTest presses); what the panel must do is follow whatever moves it.
TEST(VaviPanelControllerX11, MovingTheShownWindowMovesTheStoredCorner)
{
    RealRig rig;
    rig.controller->showPanel();
    KeyPanel &panel = *rig.controller->panel();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    const QRect before = panel.geometry();

    run(u"xdotool"_s, {u"windowmove"_s, windowId(panel), QString::number(before.x() - 100), QString::number(before.y() + 50)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.geometry().topLeft() != before.topLeft(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return rig.storedCorner() == PanelPlacement::cardTopLeft(panel.geometry().toRectF()); }, 5000));
    EXPECT_NE(rig.storedCorner(), PanelPlacement::cardTopLeft(before.toRectF()));

    // Hidden, a resize is no move: the corner stays.
    rig.controller->hidePanel(Close::dismissed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !panel.isVisible(); }, 5000));
    const std::optional<QPointF> stored = rig.storedCorner();
    rig.setPanel([](vavi::VaviPanelSettings &settings) { settings.size = vavi::VaviPanelSize::large; });
    QTest::qWait(100);
    EXPECT_EQ(PanelPlacement::cardTopLeft(panel.geometry().toRectF()), *stored);
    EXPECT_EQ(rig.storedCorner(), stored);
}

TEST(VaviPanelControllerX11, UnderACompositorTheWindowHasAnAlphaChannel)
{
    QProcess compositor;
    compositor.start(u"xcompmgr"_s, {});
    ASSERT_TRUE(compositor.waitForStarted(5000));
    const platform::X11PanelWindow probe;
    ASSERT_TRUE(QTest::qWaitFor([&] { return probe.hasCompositor(); }, 5000));

    {
        RealRig rig;
        rig.controller->showPanel();
        KeyPanel &panel = *rig.controller->panel();
        // The first show maps the window before its view is made; it stays clear until its
        // first frame, and is fully opaque from then on.
        EXPECT_EQ(panel.opacity(), 0);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
        EXPECT_TRUE(QTest::qWaitFor([&] { return panel.opacity() == 1; }, 5000));
        EXPECT_FALSE(property(panel, u"_NET_WM_WINDOW_OPACITY"_s).contains(u" = 0"_s));
        EXPECT_EQ(panel.translucency(), KeyPanel::Translucency::translucent);
        EXPECT_TRUE(run(u"xwininfo"_s, {u"-id"_s, windowId(panel)}).contains(u"Depth: 32"_s));

        // Only the rounded cards take the pointer: a click in a margin or just outside a
        // corner reaches the window below (through the window manager's frame too).
        Backdrop backdrop;
        backdrop.setGeometry(QGuiApplication::primaryScreen()->geometry());
        backdrop.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&backdrop));
        panel.raise();
        const QPoint margin = panel.geometry().topLeft() + QPoint(10, 10);
        run(u"xdotool"_s, {u"mousemove"_s, QString::number(margin.x()), QString::number(margin.y()), u"click"_s, u"1"_s});
        EXPECT_TRUE(QTest::qWaitFor([&] { return backdrop.presses == 1; }, 5000)) << "a margin";
        const QPoint corner = outsideTheCorner(panel.geometry());
        run(u"xdotool"_s, {u"mousemove"_s, QString::number(corner.x()), QString::number(corner.y()), u"click"_s, u"1"_s});
        EXPECT_TRUE(QTest::qWaitFor([&] { return backdrop.presses == 2; }, 5000)) << "a corner";
    }
    compositor.terminate();
    compositor.waitForFinished(5000);
}

} // namespace
