#include "tests/app/library/window/LibraryWindowX11Rig.h"

#include "tests/platform/x11/X11TestKeys.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The real library window on the test's X server with a window manager; keys and the pointer
// are moved through XTest as a user would.
class LibraryActionsMenuX11 : public LibraryWindowX11Rig {
protected:
    QQuickItem *item(const QString &name) const
    {
        // The detail body is made by a repeater: its items have no QObject parent to find.
        return panelview::PanelViewRig::all(controller->window()->contentItem(), name).value(0);
    }

    // The open menu's top-left corner on the screen, once a menu is open.
    std::optional<QPoint> openMenuCorner() const
    {
        QQuickItem *menus = item(u"actionsMenu"_s);
        QObject *menu = menus ? menus->property("openMenu").value<QObject *>() : nullptr;
        if (!menu || !menu->property("opened").toBool())
            return std::nullopt;
        const auto *content = menu->property("contentItem").value<QQuickItem *>();
        QQuickItem *drawn = content ? content->parentItem() : nullptr;
        if (!drawn)
            return std::nullopt;
        return drawn->mapToGlobal(QPointF(0, 0)).toPoint();
    }
};

TEST_F(LibraryActionsMenuX11, CtrlKOpensTheMenuAtThePointerNotUnderTheButton)
{
    engine.copyAndTick(enginetest::textCopy(u"a copy with commands"_s));
    controller->show();
    QQuickWindow *window = controller->window();
    ASSERT_NE(window, nullptr);
    window->setGeometry(QRect(40, 40, 1100, 700));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->geometry().contains(QPoint(900, 200)); }, 5000))
        << "the window manager kept the window elsewhere";

    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = item(u"actionsButton"_s)) && button->isVisible(); }, 5000));
    const QRectF buttonOnScreen(button->mapToGlobal(QPointF(0, 0)), button->size());
    ASSERT_FALSE(buttonOnScreen.contains(QPointF(900, 200)));
    EXPECT_FALSE(openMenuCorner()) << "the menu opened before it was asked for";

    ASSERT_TRUE(xdotool({u"mousemove"_s, u"900"_s, u"200"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QCursor::pos() == QPoint(900, 200); }, 5000));
    ASSERT_TRUE(xdotool({u"key"_s, u"--clearmodifiers"_s, u"ctrl+k"_s}));
    std::optional<QPoint> corner;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (corner = openMenuCorner()).has_value(); }, 10000))
        << "Ctrl+K opened no menu";

    // The menu may be nudged by its own frame, never by the width of a window.
    EXPECT_LE((*corner - QPoint(900, 200)).manhattanLength(), 16) << corner->x() << "," << corner->y();
    EXPECT_GT((*corner - buttonOnScreen.topLeft().toPoint()).manhattanLength(), 100);
}

} // namespace
