#include "app/shell/ShellViews.h"
#include "app/shell/VaviMainMenu.h"
#include "tests/app/shell/MenuBarWindow.h"
#include "tests/support/PixelChecks.h"
#include "tests/support/ViewSnippets.h"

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

    // The items of menu `index`, separators left out.
    QList<QQuickItem *> items(int index) const
    {
        QObject *menu = menuOf(index);
        QList<QQuickItem *> out;
        for (int i = 0; i < menu->property("count").toInt(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            if (item && !item->property("text").toString().isEmpty())
                out.append(item);
        }
        return out;
    }
    static bool key(const QString &keys) { return QProcess::execute(u"xdotool"_s, {u"key"_s, keys}) == 0; }
    bool anyTitleLit() const
    {
        for (int index = 0; index < 3; ++index) {
            if (title(index)->property("highlighted").toBool())
                return true;
        }
        return false;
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
                titles.append(item->property("text").toString().remove(u'&'));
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

// Every item shows beside its title the key that chooses it, as a Linux keyboard names it, at
// the item's far end and clear of the title; the stock items showed no key at all.
TEST_F(MainMenuBarX11, EveryItemShowsItsKeyAsALinuxKeyboardNamesIt)
{
    constexpr int edit = 1;
    ASSERT_TRUE(pointAt(title(edit), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen(edit); }, 5000));
    QStringList captions;
    for (QQuickItem *item : items(edit)) {
        QQuickItem *caption = testenv::ViewSnippets::item(item, u"shortcut"_s);
        QQuickItem *name = testenv::ViewSnippets::item(item, u"title"_s);
        if (!caption || !name) {
            captions.append(QString());
            continue;
        }
        captions.append(caption->property("text").toString());
        const QRectF nameBox = name->mapRectToItem(item, QRectF(0, 0, name->width(), name->height()));
        const QRectF captionBox = caption->mapRectToItem(item, QRectF(0, 0, caption->implicitWidth(), caption->height()));
        EXPECT_LE(captionBox.right(), item->width());
        EXPECT_GE(captionBox.left(), nameBox.left() + name->implicitWidth() + 16);
    }
    EXPECT_EQ(captions, (QStringList{u"Ctrl+Z"_s, u"Ctrl+X"_s, u"Ctrl+C"_s, u"Ctrl+V"_s, u"Ctrl+A"_s}));
}

// Alt and a title's underlined letter open its menu, F10 opens the first, and a menu closed with
// Escape leaves no title lit, as a KDE or GNOME window's menus do.
TEST_F(MainMenuBarX11, AltLettersAndF10OpenTheMenusAndEscapeLeavesNoTitleLit)
{
    constexpr int edit = 1;
    ASSERT_TRUE(key(u"alt+e"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen(edit); }, 5000));
    ASSERT_TRUE(key(u"Escape"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(edit); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !anyTitleLit(); }, 1000));

    ASSERT_TRUE(key(u"F10"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen(0); }, 5000));
    ASSERT_TRUE(key(u"Escape"_s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !isOpen(0); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !anyTitleLit(); }, 1000));

    ASSERT_TRUE(key(u"alt+w"_s));
    EXPECT_TRUE(QTest::qWaitFor([&] { return isOpen(2); }, 5000));
    ASSERT_TRUE(key(u"Escape"_s));
}

// The bar and its menus are drawn in the colours the window gives them, so a dark window has a
// dark bar; the stock bar stayed white.
TEST_F(MainMenuBarX11, TheBarAndItsMenusTakeTheWindowsColours)
{
    const QColor barColour(0x1c, 0x1c, 0x1f);
    const QColor menuColour(0x2a, 0x2a, 0x2d);
    bar->setProperty("barColour", barColour);
    bar->setProperty("menuColour", menuColour);
    bar->setProperty("textColour", QColor(0xf5, 0xf5, 0xf7));
    QTest::qWait(100);
    testenv::expectPixel(window->grabWindow(), bar->mapToScene({bar->width() - 4, bar->height() / 2}).toPoint(),
                         barColour);
    ASSERT_TRUE(pointAt(title(1), true));
    ASSERT_TRUE(QTest::qWaitFor([&] { return isOpen(1); }, 5000));
    QTest::qWait(100);
    QQuickItem *last = items(1).last();
    testenv::expectPixel(window->grabWindow(), last->mapToScene({last->width() - 6, last->height() / 2}).toPoint(),
                         menuColour);
    ASSERT_TRUE(key(u"Escape"_s));
}

} // namespace
