#pragma once

#include "kit/system/BundleInfo.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <array>
#include <functional>
#include <map>
#include <string_view>

namespace app {

// What a menu item does. The closure items run a handler the application gives; the standard
// ones go to whatever window or text field has the keyboard, as a menu bar's standard items do.
enum class MenuAction {
    separator,
    about,
    checkForUpdates,
    settings,
    hide,
    quit,
    undo,
    cut,
    copy,
    paste,
    selectAll,
    library,
    close,
    minimise,
};

// One item: its title and the key that, with Ctrl, chooses it (empty: none).
struct MenuItem {
    MenuAction action = MenuAction::separator;
    QString title;
    QString key;
    friend bool operator==(const MenuItem &, const MenuItem &) = default;
};

struct MenuTitle {
    QString title;
    QList<MenuItem> items;
    friend bool operator==(const MenuTitle &, const MenuTitle &) = default;
};

// The application's main menu: the application menu, "Edit" and "Window" (also the windows
// menu). It is built once, on the first activation-policy pass, and kept: whether "Check for
// Updates…" is there is decided at that moment. Each window shows it through the shell's
// MainMenuBar view. Main thread only.
class VaviMainMenu final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList menus READ menusForViews CONSTANT)

public:
    enum class UpdatesItem { absent, present };
    using Handlers = std::map<MenuAction, std::function<void()>>;

    // `handlers` serve the closure items and the application-wide standard items (hide, quit);
    // an action without a handler does nothing.
    VaviMainMenu(UpdatesItem updatesItem, Handlers handlers, QObject *parent = nullptr);

    // The three menus, in order.
    static QList<MenuTitle> build(UpdatesItem updatesItem);
    const QList<MenuTitle> &menus() const { return m_menus; }
    // The title of the menu that is also the windows menu.
    static QString windowsMenuTitle();

    // For the views: a list of {title, label, items: [{action, title, label, shortcut, caption}]};
    // a separator has an empty title. The label is the title with its mnemonic marked ("&Edit"),
    // the shortcut is written as Qt reads it ("Ctrl+,") and the caption as a Linux keyboard
    // names it, through the one key caption table.
    QVariantList menusForViews() const;
    // Each title with "&" before its mnemonic: its first letter that no title before it took,
    // as KDE and GNOME menus mark them; a title with no free letter gets none. A "&" of the
    // title itself is doubled, so it shows as written.
    static QStringList withMnemonics(const QStringList &titles);

    // Runs the item's handler; true when it had one. Standard actions of a window (undo, cut,
    // copy, paste, select all, close, minimise) are left to the view.
    Q_INVOKABLE bool trigger(const QString &actionName);
    bool trigger(MenuAction action);

private:
    QList<MenuTitle> m_menus;
    Handlers m_handlers;
};

// The version the About page shows: the bundle's short version, else "0".
QString appVersionText(const kit::BundleInfo &bundle);

} // namespace app

template <>
struct kit::EnumNames<app::MenuAction> {
    static constexpr std::array<std::string_view, 14> names{
        "separator", "about",     "checkForUpdates", "settings", "hide",  "quit",  "undo",
        "cut",       "copy",      "paste",           "selectAll", "library", "close", "minimise"};
};
