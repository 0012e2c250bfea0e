#include "app/shell/ShellViews.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

using app::MenuAction;
using app::ShellViews;
using app::VaviMainMenu;
using namespace Qt::StringLiterals;

namespace {

QQuickWindow *shownWindow()
{
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (auto *quick = qobject_cast<QQuickWindow *>(window); quick && quick->isVisible())
            return quick;
    }
    return nullptr;
}

TEST(ShellViewsTest, NoQmlUntilTheFirstShowThenTheMenuBarRunsTheMenu)
{
    QList<MenuAction> ran;
    VaviMainMenu menu(VaviMainMenu::UpdatesItem::absent,
                      {{MenuAction::settings, [&] { ran.append(MenuAction::settings); }},
                       {MenuAction::library, [&] { ran.append(MenuAction::library); }}});
    app::TaskbarPresence dock;
    ShellViews views(dock);
    views.setMenuSource([&] { return &menu; });
    EXPECT_FALSE(views.hasEngine());

    views.showMain();
    ASSERT_TRUE(views.hasEngine());
    QQuickWindow *window = shownWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->title(), u"Pellmar Clipboard"_s);

    auto *bar = window->property("menuBar").value<QObject *>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->property("count").toInt(), 3);
    for (const char *action : {"settings", "library", "close"})
        QMetaObject::invokeMethod(bar, "perform", Q_ARG(QVariant, QString::fromLatin1(action)));
    EXPECT_EQ(ran, (QList<MenuAction>{MenuAction::settings, MenuAction::library}));
    EXPECT_FALSE(window->isVisible());

    // Shown again, the same window comes back.
    views.showMain();
    EXPECT_EQ(shownWindow(), window);
    views.hideAll();
    EXPECT_FALSE(window->isVisible());
}

} // namespace
