#pragma once

#include "core/records/settings/VaviPanelTrigger.h"
#include "core/records/settings/VaviShortcut.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace app {

// The sentences of the settings pages that depend on what is stored, as a Linux user reads
// them: where the pages would name a service of the other platform (Finder, the Dock,
// Accessibility's pane, a Force Touch trackpad) they name what is true here, and every key
// symbol is shown through `platform::keyCaption`. Views read it as the singleton `SettingsWords`;
// the static functions are the same texts for C++.
class SettingsWords final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(SettingsWords)
    QML_SINGLETON

public:
    using QObject::QObject;

    // The General page's row about the taskbar entry, and its detail, which names the main
    // window's shortcut when there is one.
    static QString taskbarDetail(const std::optional<vavi::VaviShortcut> &libraryShortcut);
    // The note under the General page's shortcuts, before its link "Shortcuts".
    static QString shortcutsFootnote(vavi::VaviPanelTrigger trigger);
    // The Panel page's detail of the double tap.
    static QString triggerDetail(vavi::VaviPanelTrigger trigger, bool typingAllowed);

    // The entries of a settings pop-up or picker by the field's path ("panel.trigger"), in the
    // order offered: each { value, title } with the value as stored. Empty for other fields.
    Q_INVOKABLE QVariantList choices(const QString &path) const;
    // A fixed text of a page as a Linux user reads it: it passes through the application's one
    // table of words (viewText), where the phrases that name the other platform's services
    // become what is true here and key symbols become the keys pressed here.
    Q_INVOKABLE QString shown(const QString &text) const;
    // The texts above for the pages, from the settings' stored form.
    Q_INVOKABLE QString taskbarDetailOf(const QVariant &libraryShortcut) const;
    Q_INVOKABLE QString shortcutsFootnoteOf(const QString &trigger) const;
    Q_INVOKABLE QString triggerDetailOf(const QString &trigger, bool typingAllowed) const;
};

} // namespace app
