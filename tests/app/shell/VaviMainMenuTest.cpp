/*
 * Checks the main menu as plain data, with no window or QML. VaviMainMenu::build gives the menus
 * and their items, a constructed menu adds handlers that trigger runs, and menusForViews turns the
 * same items into variant maps with shortcuts, captions and mnemonic labels. The version text is
 * checked at the end. Items are found by position and separators count, so a new item shifts the
 * indexes used here.
 */
#include "app/shell/VaviMainMenu.h"

#include <QVariantMap>

#include <gtest/gtest.h>

using app::MenuAction;
using app::MenuItem;
using app::MenuTitle;
using app::VaviMainMenu;
using namespace Qt::StringLiterals;

namespace {

// Writes each item as title, key and action, so a whole menu compares as a list of strings. An
// item without a key leaves the middle empty, as in "About Pellmar Clipboard||about".
QStringList outline(const MenuTitle &menu)
{
    QStringList lines;
    for (const MenuItem &item : menu.items)
        lines.append(item.action == MenuAction::separator ? u"---"_s
                                                          : item.title + u'|' + item.key + u'|' + kit::enumName(item.action));
    return lines;
}

TEST(VaviMainMenuTest, ThreeMenusInOrder)
{
    const QList<MenuTitle> menus = VaviMainMenu::build(VaviMainMenu::UpdatesItem::absent);
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0].title, u"Pellmar Clipboard"_s);
    EXPECT_EQ(outline(menus[0]), (QStringList{u"About Pellmar Clipboard||about"_s, u"---"_s,
                                              u"Settings…|,|settings"_s, u"---"_s,
                                              u"Hide Pellmar Clipboard|h|hide"_s, u"Quit Pellmar Clipboard|q|quit"_s}));
    EXPECT_EQ(menus[1].title, u"Edit"_s);
    EXPECT_EQ(outline(menus[1]),
              (QStringList{u"Undo|z|undo"_s, u"---"_s, u"Cut|x|cut"_s, u"Copy|c|copy"_s, u"Paste|v|paste"_s,
                           u"Select All|a|selectAll"_s}));
    EXPECT_EQ(menus[2].title, VaviMainMenu::windowsMenuTitle());
    EXPECT_EQ(outline(menus[2]), (QStringList{u"Library|0|library"_s, u"Close|w|close"_s, u"Minimise|m|minimise"_s}));
}

TEST(VaviMainMenuTest, UpdateItemOnlyWhenConfigured)
{
    // The item goes between About and the first separator, so the first three lines are enough to
    // place it.
    const QList<MenuTitle> menus = VaviMainMenu::build(VaviMainMenu::UpdatesItem::present);
    EXPECT_EQ(outline(menus[0]).mid(0, 3), (QStringList{u"About Pellmar Clipboard||about"_s,
                                                        u"Check for Updates…||checkForUpdates"_s, u"---"_s}));
}

TEST(VaviMainMenuTest, ItemsRunTheirHandlers)
{
    QList<MenuAction> ran;
    VaviMainMenu menu(VaviMainMenu::UpdatesItem::absent,
                      {{MenuAction::settings, [&] { ran.append(MenuAction::settings); }},
                       {MenuAction::library, [&] { ran.append(MenuAction::library); }}});
    EXPECT_TRUE(menu.trigger(u"settings"_s));
    EXPECT_TRUE(menu.trigger(MenuAction::library));
    // A real action without a handler and a name that is no action at all both return false, so
    // the caller can tell that nothing ran.
    EXPECT_FALSE(menu.trigger(MenuAction::quit));
    EXPECT_FALSE(menu.trigger(u"nonsense"_s));
    EXPECT_EQ(ran, (QList<MenuAction>{MenuAction::settings, MenuAction::library}));
}

TEST(VaviMainMenuTest, ViewsReadShortcutsAsQtWritesThem)
{
    VaviMainMenu menu(VaviMainMenu::UpdatesItem::absent, {});
    const QVariantList menus = menu.menusForViews();
    ASSERT_EQ(menus.size(), 3);
    // In this menu 0 is About, 2 is Settings and 5 is Quit; the separators take 1 and 3.
    const QVariantList application = menus[0].toMap()[u"items"_s].toList();
    EXPECT_EQ(application[0].toMap()[u"shortcut"_s].toString(), QString());
    // The menu stores just the key "," and the view gets it with Ctrl added, in the form Qt parses
    // as a key sequence. An item without a key gets an empty string, not a lone "Ctrl+".
    EXPECT_EQ(application[2].toMap()[u"shortcut"_s].toString(), u"Ctrl+,"_s);
    EXPECT_EQ(application[5].toMap()[u"shortcut"_s].toString(), u"Ctrl+Q"_s);
    EXPECT_EQ(menus[2].toMap()[u"items"_s].toList()[0].toMap()[u"shortcut"_s].toString(), u"Ctrl+0"_s);
    // What the items show beside their titles is the key a Linux keyboard has.
    EXPECT_EQ(application[2].toMap()[u"caption"_s].toString(), u"Ctrl+,"_s);
    EXPECT_EQ(application[5].toMap()[u"caption"_s].toString(), u"Ctrl+Q"_s);
    EXPECT_EQ(application[0].toMap()[u"caption"_s].toString(), QString());
    EXPECT_EQ(menus[1].toMap()[u"label"_s].toString(), u"&Edit"_s);
    EXPECT_EQ(application[5].toMap()[u"label"_s].toString(), u"&Quit Pellmar Clipboard"_s);
}

TEST(VaviMainMenuTest, EachTitleGetsTheFirstLetterNoTitleBeforeItTook)
{
    // In the second row Cut takes C, Copy finds it taken and marks its o, and Close passes over C
    // to mark its l. Case does not matter, so "a" after "A" has no letter left and stays unmarked.
    // An ampersand in a title is doubled so that it shows as itself. A digit can be marked but "…"
    // cannot, and an empty title stays empty, which keeps the labels in step with the items.
    const struct {
        QStringList titles;
        QStringList labels;
    } cases[] = {
        {{u"Pellmar Clipboard"_s, u"Edit"_s, u"Window"_s}, {u"&Pellmar Clipboard"_s, u"&Edit"_s, u"&Window"_s}},
        {{u"Cut"_s, u"Copy"_s, u"Close"_s}, {u"&Cut"_s, u"C&opy"_s, u"C&lose"_s}},
        {{u"Undo"_s, QString(), u"Paste"_s}, {u"&Undo"_s, QString(), u"&Paste"_s}},
        {{u"A"_s, u"a"_s}, {u"&A"_s, u"a"_s}},
        {{u"Fish & Chips"_s}, {u"&Fish && Chips"_s}},
        {{u"…"_s, u"1 of 2"_s}, {u"…"_s, u"&1 of 2"_s}},
    };
    // The joined titles tell which row failed, as the loop has no case names.
    for (const auto &c : cases)
        EXPECT_EQ(VaviMainMenu::withMnemonics(c.titles), c.labels) << c.titles.join(u'|').toStdString();
}

TEST(VaviMainMenuTest, VersionText)
{
    // Without a version the text is "0". With one, only the short version appears and the build
    // number 142 is left out. A version that is a JSON number and not a string counts as missing.
    EXPECT_EQ(app::appVersionText({}), u"0"_s);
    EXPECT_EQ(app::appVersionText({std::nullopt, u"1.4.2"_s, u"142"_s, std::nullopt}), u"1.4.2"_s);
    EXPECT_EQ(app::appVersionText(kit::BundleInfo::fromJson(R"({"CFBundleShortVersionString": 3})")), u"0"_s);
}

} // namespace
