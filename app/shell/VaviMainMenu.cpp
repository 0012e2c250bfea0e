#include "app/shell/VaviMainMenu.h"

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
    QVariantList menus;
    for (const MenuTitle &menu : m_menus) {
        QVariantList items;
        for (const MenuItem &entry : menu.items) {
            items.append(QVariantMap{
                {u"action"_s, kit::enumName(entry.action)},
                {u"title"_s, entry.title},
                {u"shortcut"_s, entry.key.isEmpty() ? QString() : u"Ctrl+"_s + entry.key.toUpper()},
            });
        }
        menus.append(QVariantMap{{u"title"_s, menu.title}, {u"items"_s, items}});
    }
    return menus;
}

bool VaviMainMenu::trigger(const QString &actionName)
{
    const std::optional<MenuAction> action = kit::enumFromName<MenuAction>(actionName);
    return action && trigger(*action);
}

bool VaviMainMenu::trigger(MenuAction action)
{
    const auto found = m_handlers.find(action);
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
