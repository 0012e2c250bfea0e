/*
 * Sends mouse events to a real panel window and records what its content receives, then checks the
 * window flags that decide focus. A release that arrives alone must reach the content as a press
 * and a release.
 */
#include "kit/widgets/menubar/window/MenuBarPanelWindow.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

namespace {

// Content that takes left clicks and writes down what it is given.
class ClickRecorder final : public QQuickItem {
public:
    // A QQuickItem accepts no mouse buttons by default and would get neither event.
    explicit ClickRecorder(QQuickItem *parent) : QQuickItem(parent) { setAcceptedMouseButtons(Qt::LeftButton); }
    std::string seen;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        seen += 'p';
        // Accepting the press makes this item the mouse grabber, so the release is delivered here
        // too.
        event->accept();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        seen += 'u';
        event->accept();
    }
};

} // namespace

TEST(MenuBarPanelWindow, AReleaseAloneArrivesAsAWholeClick)
{
    struct Case {
        bool pressFirst;
        std::string seen;
    };
    // Both cases expect the same: a lone release gets a press put before it, and a real press
    // isn't doubled.
    for (const Case &c : {Case{false, "pu"}, Case{true, "pu"}}) {
        kit::MenuBarPanelWindow window(QSize(200, 100));
        ClickRecorder content(window.contentItem());
        content.setSize(QSizeF(200, 100));
        window.show();
        // The window has to be on screen before events are sent to it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        if (c.pressFirst)
            QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(50, 50));
        EXPECT_EQ(content.seen, c.seen) << c.pressFirst;
    }
}

TEST(MenuBarPanelWindow, FocusFollowsTakesKey)
{
    kit::MenuBarPanelWindow window(QSize(10, 10));
    EXPECT_TRUE(window.takesKey());
    EXPECT_FALSE(window.flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(window.flags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowStaysOnTopHint));
    // Refusing the keyboard sets the no-focus flag on the existing window and must leave its size
    // as it was.
    window.setTakesKey(false);
    EXPECT_TRUE(window.flags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_EQ(window.size(), QSize(10, 10));
}
