#include "app/shell/ShellViews.h"
#include "app/shell/VaviMainMenu.h"
#include "tests/app/shell/MenuBarWindow.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

using namespace Qt::StringLiterals;

namespace {

// The menu bar of a real window on the test's X server with a window manager, its titles
// clicked and its menus closed by the pointer and keys that XTest moves, as a user's do.
class MainMenuBarX11 : public ::testing::Test {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The software-rendered window keeps its pictures and paint engines until the process ends;
    // they are not ours to free. Declared first, so it covers all.
    __lsan::ScopedDisabler m_keptByQt;
#endif
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        window = shelltest::windowWithMenuBar(views, mainMenu);
        ASSERT_TRUE(window);
        window->setGeometry(QRect(60, 60, 640, 420));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        bar = window->property("menuBar").value<QQuickItem *>();
        ASSERT_TRUE(bar);
    }

    // The title of menu `index` in the bar, and its menu.
    QQuickItem *title(int index) const
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(bar, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    }
    QObject *menuOf(int index) const { return title(index)->property("menu").value<QObject *>(); }
    bool isOpen(int index) const { return menuOf(index)->property("opened").toBool(); }

    // Moves the pointer over the title of menu `index` through XTest, clicking it when asked.
    static bool pointAt(QQuickItem *item, bool click)
    {
        const QPoint centre = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QStringList steps{u"mousemove"_s, QString::number(centre.x()), QString::number(centre.y())};
        if (click)
            steps += {u"click"_s, u"1"_s};
        return QProcess::execute(u"xdotool"_s, steps) == 0;
    }

    // The titles of the items that menu `index` shows, with a height to be seen.
    QStringList shownItems(int index) const
    {
        QObject *menu = menuOf(index);
        QStringList titles;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            if (item && item->isVisible() && item->height() > 0 && !item->property("text").toString().isEmpty())
                titles.append(item->property("text").toString());
        }
        return titles;
    }

    QStringList chosen;
    app::VaviMainMenu mainMenu{app::VaviMainMenu::UpdatesItem::absent,
                               {{app::MenuAction::settings, [this] { chosen.append(u"settings"_s); }},
                                {app::MenuAction::library, [this] { chosen.append(u"library"_s); }}}};
    app::ShellViews views;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *bar = nullptr;
};

// Closing a menu with Escape while the pointer still rests on its title leaves the bar at rest:
// passing over another title opens nothing, and the next click on the title opens its menu
// with its items. The bar once kept believing a menu was open, so that click only closed it and
// the "Edit" menu seemed to open empty.
TEST_F(MainMenuBarX11, AMenuClosedUnderThePointerOpensAgainOnTheNextClick)
{
    constexpr int edit = 1;
    constexpr int windowMenu = 2;
    ASSERT_TRUE(pointAt(title(edit), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen(edit); }, 5000));
    ASSERT_EQ(QProcess::execute(u"xdotool"_s, {u"key"_s, u"Escape"_s}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(edit); }, 5000));

    ASSERT_TRUE(pointAt(title(windowMenu), false));
    QTest::qWait(600);
    EXPECT_FALSE(isOpen(windowMenu));

    ASSERT_TRUE(pointAt(title(edit), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen(edit); }, 5000));
    EXPECT_EQ(shownItems(edit), (QStringList{u"Undo"_s, u"Cut"_s, u"Copy"_s, u"Paste"_s, u"Select All"_s}));
}

// A menu's items are made when it first opens, but their shortcuts work from the start: the
// keys of items in menus never opened choose them.
TEST_F(MainMenuBarX11, ShortcutsOfMenusNeverOpenedChooseTheirItems)
{
    for (int index = 0; index < 3; ++index)
        ASSERT_FALSE(isOpen(index));
    ASSERT_EQ(QProcess::execute(u"xdotool"_s, {u"key"_s, u"ctrl+comma"_s}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.size() == 1; }, 5000));
    ASSERT_EQ(QProcess::execute(u"xdotool"_s, {u"key"_s, u"ctrl+0"_s}), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen.size() == 2; }, 5000));
    EXPECT_EQ(chosen, (QStringList{u"settings"_s, u"library"_s}));
}

} // namespace
