/*
 * Checks that ShellViews makes its QML engine only on first use and that a window's menu bar works
 * the VaviMainMenu it was given. The first two tests get a window from windowWithMenuBar, reach
 * the bar through the "menuBar" property and drive it by name through Qt's meta-object system, so
 * names used here must match the QML and are resolved only at run time. The last test needs no
 * window: it asks for the engine directly and counts calls to the picture source. Each window is
 * declared after its views, so it is destroyed before the engine it came from.
 */
#include "app/shell/ShellViews.h"
#include "app/common/pictures/PictureSet.h"
#include "app/shell/VaviMainMenu.h"
#include "platform/desktop/DesktopEntries.h"
#include "tests/app/shell/MenuBarWindow.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/TestEnvironment.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using app::MenuAction;
using app::ShellViews;
using app::VaviMainMenu;
using namespace Qt::StringLiterals;

namespace {

using shelltest::windowWithMenuBar;

TEST(ShellViewsTest, NoQmlUntilTheFirstUseThenTheMenuBarRunsTheMenu)
{
    QList<MenuAction> ran;
    VaviMainMenu menu(VaviMainMenu::UpdatesItem::absent,
                      {{MenuAction::settings, [&] { ran.append(MenuAction::settings); }},
                       {MenuAction::library, [&] { ran.append(MenuAction::library); }}});
    ShellViews views;
    EXPECT_FALSE(views.hasEngine());
    // Bringing the application forward with nothing shown makes nothing.
    views.activate();
    EXPECT_FALSE(views.hasEngine());

    std::unique_ptr<QQuickWindow> window = windowWithMenuBar(views, menu);
    ASSERT_TRUE(window);
    ASSERT_TRUE(views.hasEngine());
    window->show();

    auto *bar = window->property("menuBar").value<QObject *>();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->property("count").toInt(), 3);
    // QML functions with untyped parameters take QVariant, hence the wrapped string. No handler
    // was given for "close", so it must leave the list of run actions alone and show its effect by
    // hiding the window instead.
    for (const char *action : {"settings", "library", "close"})
        QMetaObject::invokeMethod(bar, "perform", Q_ARG(QVariant, QString::fromLatin1(action)));
    EXPECT_EQ(ran, (QList<MenuAction>{MenuAction::settings, MenuAction::library}));
    EXPECT_FALSE(window->isVisible());

    // A shown window stays shown when the application comes forward, and goes with the rest.
    window->show();
    views.activate();
    EXPECT_TRUE(window->isVisible());
    views.hideAll();
    EXPECT_FALSE(window->isVisible());
}

TEST(ShellViewsTest, EachMenuOfTheBarOpensWithItsItems)
{
    VaviMainMenu menu(VaviMainMenu::UpdatesItem::absent, {});
    ShellViews views;
    std::unique_ptr<QQuickWindow> window = windowWithMenuBar(views, menu);
    ASSERT_TRUE(window);
    window->show();
    // The checks below read opened states and item heights, which need a window that is really on
    // screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    auto *bar = window->property("menuBar").value<QObject *>();
    ASSERT_TRUE(bar);
    for (int m = 0; m < menu.menus().size(); ++m) {
        const app::MenuTitle &expected = menu.menus().at(m);
        QObject *opened = QQmlListReference(bar, "menus").at(m);
        ASSERT_TRUE(opened) << m;
        QMetaObject::invokeMethod(opened, "open");
        // A Qt Quick popup reports "opened" only once its enter transition has ended, so this has
        // to be waited for.
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened->property("opened").toBool(); }, 5000)) << m;
        QStringList titles;
        for (int i = 0; i < opened->property("count").toInt(); ++i) {
            QQuickItem *item = nullptr;
            QMetaObject::invokeMethod(opened, "itemAt", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, i));
            ASSERT_TRUE(item);
            // Separators have no text property and are passed over here; the wanted list leaves
            // out entries with an empty title to match.
            if (item->property("text").isValid()) {
                EXPECT_TRUE(item->isVisible() && item->height() > 0) << item->property("text").toString().toStdString();
                // Shown without the "&" that marks the item's mnemonic.
                titles.append(item->property("text").toString().remove(u'&'));
            }
        }
        QStringList wanted;
        for (const app::MenuItem &entry : expected.items) {
            if (!entry.title.isEmpty())
                wanted.append(entry.title);
        }
        EXPECT_EQ(titles, wanted) << expected.title.toStdString();
        EXPECT_GT(opened->property("height").toDouble(), 0) << expected.title.toStdString();
        QMetaObject::invokeMethod(opened, "close");
        // Waiting for the popup to vanish keeps the next menu from opening while this one is still
        // closing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !opened->property("visible").toBool(); }, 5000));
    }
}

TEST(ShellViewsTest, TheWindowsShareOnePictureProviderMadeWithTheEngine)
{
    enginetest::Rig rig;
    // The rig and the entries are declared before the views because the picture source captures
    // both by reference.
    platform::DesktopEntries entries({testenv::freshFolder(u"applications"_s)}, QLocale::c(),
                                     platform::DesktopEntries::FirstScan::atOnce, *rig.scheduler);
    int made = 0;
    ShellViews views;
    // Setting the source must only store it: the count is still 0 below and becomes 1 when
    // engine() is first called.
    views.setPictureSource([&] {
        ++made;
        return std::make_unique<app::PictureSet>(*rig.engine, entries);
    });
    EXPECT_FALSE(views.hasEngine());
    EXPECT_EQ(made, 0);

    // Whichever window comes first, the engine comes with its provider, and every later window
    // draws from the same pictures.
    QQmlEngine &engine = views.engine();
    EXPECT_EQ(made, 1);
    EXPECT_NE(engine.imageProvider(app::ViewPictures::imageProviderName), nullptr);
    app::ViewPictures *pictures = views.pictures();
    ASSERT_NE(pictures, nullptr);
    EXPECT_EQ(views.pictures(), pictures);
    EXPECT_EQ(made, 1);

    // With no picture source the engine is still made, but it has no image provider and pictures()
    // is null.
    ShellViews bare;
    EXPECT_EQ(bare.pictures(), nullptr);
    EXPECT_EQ(bare.engine().imageProvider(app::ViewPictures::imageProviderName), nullptr);
}

} // namespace
