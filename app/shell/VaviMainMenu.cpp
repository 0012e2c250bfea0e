/*
 * Builds the fixed menus, flattens them into plain maps for the views, and runs the handler behind
 * a chosen item. The constructor fills the menus and the handler map, and no method here changes
 * either afterwards. menusForViews writes each action as its enum name; the string form of trigger
 * reads such a name back into the enum value and passes it to the lookup. Both directions
 * therefore depend on the same name table.
 */
#include "app/shell/VaviMainMenu.h"

#include "platform/KeyCaption.h"

#include <QSet>
#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace app {

namespace {

MenuItem item(MenuAction action, const QString &title, const QString &key = {})
{
    return MenuItem{action, title, key};
}

MenuItem separator()
{
    // The defaults give the separator action with an empty title and key, so a separator passes
    // through the same loops as a real item and keeps its place in the list.
    return MenuItem{};
}

} // namespace

VaviMainMenu::VaviMainMenu(UpdatesItem updatesItem, Handlers handlers, QObject *parent)
    : QObject(parent), m_menus(build(updatesItem)), m_handlers(std::move(handlers))
{
}

QList<MenuTitle> VaviMainMenu::build(UpdatesItem updatesItem)
{
    QList<MenuItem> application{item(MenuAction::about, u"About Pellmar Clipboard"_s)};
    if (updatesItem == UpdatesItem::present)
        application.append(item(MenuAction::checkForUpdates, u"Check for Updates…"_s));
    application += {
        separator(),
        item(MenuAction::settings, u"Settings…"_s, u","_s),
        separator(),
        item(MenuAction::hide, u"Hide Pellmar Clipboard"_s, u"h"_s),
        item(MenuAction::quit, u"Quit Pellmar Clipboard"_s, u"q"_s),
    };
    // There is no Redo: the text fields of the windows keep no redo history worth a menu item.
    const QList<MenuItem> edit{
        item(MenuAction::undo, u"Undo"_s, u"z"_s), separator(),
        item(MenuAction::cut, u"Cut"_s, u"x"_s),   item(MenuAction::copy, u"Copy"_s, u"c"_s),
        item(MenuAction::paste, u"Paste"_s, u"v"_s), item(MenuAction::selectAll, u"Select All"_s, u"a"_s),
    };
    const QList<MenuItem> window{
        item(MenuAction::library, u"Library"_s, u"0"_s),
        item(MenuAction::close, u"Close"_s, u"w"_s),
        item(MenuAction::minimise, u"Minimise"_s, u"m"_s),
    };
    return {
        MenuTitle{u"Pellmar Clipboard"_s, application},
        MenuTitle{u"Edit"_s, edit},
        MenuTitle{windowsMenuTitle(), window},
    };
}

QString VaviMainMenu::windowsMenuTitle()
{
    return u"Window"_s;
}

QVariantList VaviMainMenu::menusForViews() const
{
    QStringList titles;
    for (const MenuTitle &menu : m_menus)
        titles.append(menu.title);
    // Every call starts with no letters taken, so the bar and each menu assign mnemonics
    // independently. One label comes back per title, even an empty one, which keeps the indexes
    // below in step.
    const QStringList titleLabels = withMnemonics(titles);
    QVariantList menus;
    for (qsizetype m = 0; m < m_menus.size(); ++m) {
        const MenuTitle &menu = m_menus.at(m);
        QStringList itemTitles;
        for (const MenuItem &entry : menu.items)
            itemTitles.append(entry.title);
        const QStringList itemLabels = withMnemonics(itemTitles);
        QVariantList items;
        for (qsizetype i = 0; i < menu.items.size(); ++i) {
            const MenuItem &entry = menu.items.at(i);
            // "z" becomes "Ctrl+Z", while "," has no upper case and stays "Ctrl+,".
            const QString key = entry.key.toUpper();
            items.append(QVariantMap{
                {u"action"_s, kit::enumName(entry.action)},
                {u"title"_s, entry.title},
                {u"label"_s, itemLabels.at(i)},
                {u"shortcut"_s, key.isEmpty() ? QString() : u"Ctrl+"_s + key},
                {u"caption"_s, key.isEmpty() ? QString() : platform::keyCaption(u"⌘"_s + key)},
            });
        }
        menus.append(QVariantMap{{u"title"_s, menu.title}, {u"label"_s, titleLabels.at(m)}, {u"items"_s, items}});
    }
    return menus;
}

QStringList VaviMainMenu::withMnemonics(const QStringList &titles)
{
    QSet<QChar> taken;
    QStringList out;
    for (const QString &title : titles) {
        QString label = title;
        // Doubling must come before the mnemonic's own "&" is inserted, or that one would be
        // doubled too.
        label.replace(u'&', u"&&"_s);
        for (qsizetype i = 0; i < label.size(); ++i) {
            const QChar letter = label.at(i).toLower();
            // In the Edit menu "Cut" takes c, so "Copy" skips its first letter and becomes
            // "C&opy". Comparing in lower case makes "C" and "c" the same key.
            if (!label.at(i).isLetterOrNumber() || taken.contains(letter))
                continue;
            taken.insert(letter);
            label.insert(i, u'&');
            break;
        }
        out.append(label);
    }
    return out;
}

bool VaviMainMenu::trigger(const QString &actionName)
{
    const std::optional<MenuAction> action = kit::enumFromName<MenuAction>(actionName);
    // An unknown name gives no action and returns false without a lookup.
    return action && trigger(*action);
}

bool VaviMainMenu::trigger(MenuAction action)
{
    const auto found = m_handlers.find(action);
    // An entry may hold an empty function; calling it would throw, so it counts as no handler.
    if (found == m_handlers.end() || !found->second)
        return false;
    found->second();
    return true;
}

QString appVersionText(const kit::BundleInfo &bundle)
{
    return bundle.shortVersion.value_or(u"0"_s);
}

} // namespace app
