#pragma once

#include "app/common/ShellWindows.h"
#include "core/records/Pinboard.h"
#include "core/records/VaviItem.h"

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {
class Workspace;
}

namespace app {

// The operations of the library window that need the window or the rest of the application
// rather than the view model: Quick Look, saving an image, sharing, opening and revealing,
// pasting a pinboard as a stack through the panel, and opening the settings. The window's
// controller fills it once; the views only call it. Main thread only.
class LibraryActions final : public QObject {
    Q_OBJECT
public:
    struct Closures {
        std::function<void(const vavi::VaviItem &)> quickLook;
        std::function<void(const vavi::VaviItem &)> saveImage;
        std::function<void(const vavi::VaviItem &)> share;
        std::function<void(const QUrl &)> open;
        std::function<void(const QList<QUrl> &)> reveal;
        std::function<void(const vavi::Pinboard &)> pasteAsStack;
        // No page keeps the settings window's current page.
        std::function<void(std::optional<ShellWindows::SettingsPage>)> settings;
    };

    explicit LibraryActions(Closures closures, QObject *parent = nullptr)
        : QObject(parent), m_closures(std::move(closures))
    {
    }

    const Closures &closures() const { return m_closures; }

    // Open and reveal through the desktop's workspace (which must outlive the closures): only
    // web and mail addresses open and only local files are revealed; nothing else reaches it.
    static std::function<void(const QUrl &)> opener(platform::Workspace &workspace);
    static std::function<void(const QList<QUrl> &)> revealer(platform::Workspace &workspace);

    Q_INVOKABLE void open(const QUrl &url) const { call(m_closures.open, url); }
    Q_INVOKABLE void reveal(const QList<QUrl> &files) const { call(m_closures.reveal, files); }
    Q_INVOKABLE void openSettings() const { call(m_closures.settings, std::nullopt); }
    void openPrivacySettings() const { call(m_closures.settings, ShellWindows::SettingsPage::privacy); }

private:
    template <class Function, class Argument>
    static void call(const Function &function, const Argument &argument)
    {
        if (function)
            function(argument);
    }

    Closures m_closures;
};

} // namespace app
