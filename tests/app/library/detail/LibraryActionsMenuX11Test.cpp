#include "tests/app/library/window/LibraryWindowX11Rig.h"

#include "tests/platform/x11/X11TestKeys.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>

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

    // Shows the window over one copy on the board "Ideas", in front and where the pointer can
    // reach it.
    QQuickWindow *showOverABoard()
    {
        const vavi::Pinboard board = engine.engine->boards().add(u"Ideas"_s, u"blue"_s, u"star.fill"_s);
        engine.copyAndTick(enginetest::textCopy(u"a copy with commands"_s));
        controller->show();
        QQuickWindow *window = controller->window();
        if (!window)
            return nullptr;
        window->setGeometry(QRect(40, 40, 1100, 700));
        if (!QTest::qWaitForWindowExposed(window))
            return nullptr;
        window->requestActivate();
        if (!QTest::qWaitForWindowActive(window))
            return nullptr;
        // The window manager places it a moment later; the pointer must find it there.
        if (!QTest::qWaitFor([&] { return window->geometry().contains(QPoint(900, 200)); }, 5000))
            return nullptr;
        QTest::qWait(200);
        return window;
    }

    // Where each item of `menu` starts its text, in the window: the same for every entry of a
    // menu whose entries line up.
    static QList<int> textStarts(QObject *menu)
    {
        QList<int> starts;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *entry = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, entry), Q_ARG(int, i));
            if (!entry || entry->property("text").toString().isEmpty())
                continue;
            auto *content = entry->property("contentItem").value<QQuickItem *>();
            if (content)
                starts.append(qRound(content->mapToScene({content->property("leftPadding").toReal(), 0}).x()));
        }
        return starts;
    }
    static bool allEqual(const QList<int> &values)
    {
        return std::ranges::all_of(values, [&](int value) { return std::abs(value - values.value(0)) <= 1; });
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

// The entries of the library's menus line up: the item menu's "Add to Pinboard" with its
// neighbours, the sidebar board menu's "Delete “Ideas”" with "Rename". The drawn entries were
// padded for a check mark they never show, the stock ones not, 20 apart.
TEST_F(LibraryActionsMenuX11, TheEntriesOfTheLibrarysMenusLineUp)
{
    QQuickWindow *window = showOverABoard();
    ASSERT_TRUE(window);
    ASSERT_TRUE(xdotool({u"mousemove"_s, u"700"_s, u"300"_s}));
    ASSERT_TRUE(xdotool({u"key"_s, u"--clearmodifiers"_s, u"ctrl+k"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return openMenuCorner().has_value(); }, 10000));
    QObject *actions = item(u"actionsMenu"_s)->property("openMenu").value<QObject *>();
    const QList<int> starts = textStarts(actions);
    EXPECT_GT(starts.size(), 4);
    EXPECT_TRUE(allEqual(starts)) << QDebug::toString(starts).toStdString();
    ASSERT_TRUE(xdotool({u"key"_s, u"Escape"_s}));

    QList<QQuickItem *> rows = panelview::PanelViewRig::all(window->contentItem(), u"boardRow"_s);
    ASSERT_FALSE(rows.isEmpty());
    auto *boardMenu = rows.first()->parentItem()->findChild<QObject *>(u"boardMenu"_s);
    ASSERT_TRUE(boardMenu);
    QMetaObject::invokeMethod(boardMenu, "open");
    ASSERT_TRUE(QTest::qWaitFor([&] { return boardMenu->property("opened").toBool(); }, 5000));
    const QList<int> boardStarts = textStarts(boardMenu);
    EXPECT_EQ(boardStarts.size(), 3);
    EXPECT_TRUE(allEqual(boardStarts)) << QDebug::toString(boardStarts).toStdString();
    QMetaObject::invokeMethod(boardMenu, "close");
}

// A pop-up button's menu opens below its button, clear of it, where the button starts; it
// opened at the pointer, half over the button that opened it.
TEST_F(LibraryActionsMenuX11, AMenuButtonsMenuOpensBelowItsButton)
{
    QQuickWindow *window = showOverABoard();
    ASSERT_TRUE(window);
    QQuickItem *button = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (button = item(u"sortMenu"_s)) && button->isVisible(); }, 5000));
    const QRect onScreen = QRectF(button->mapToGlobal(QPointF(0, 0)), button->size()).toAlignedRect();
    const QPoint centre = onScreen.center();
    ASSERT_TRUE(xdotool({u"mousemove"_s, QString::number(centre.x()), QString::number(centre.y()), u"click"_s, u"1"_s}));
    QObject *menu = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (menu = button->property("openMenu").value<QObject *>()) &&
                                             menu->property("opened").toBool(); }, 5000));
    const auto *content = menu->property("contentItem").value<QQuickItem *>();
    QQuickItem *drawn = content->parentItem();
    const QRect menuOnScreen = QRectF(drawn->mapToGlobal(QPointF(0, 0)), drawn->size()).toAlignedRect();
    EXPECT_FALSE(menuOnScreen.intersects(onScreen)) << menuOnScreen.y() << " " << onScreen.bottom();
    EXPECT_NEAR(menuOnScreen.left(), onScreen.left(), 8);
    ASSERT_TRUE(xdotool({u"key"_s, u"Escape"_s}));
}

} // namespace
