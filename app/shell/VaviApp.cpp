#include "app/shell/VaviApp.h"

#include "core/capture/VaviPinsBridge.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/records/settings/VaviSettingsStore.h"
#include "core/records/store/VaviStore.h"
#include "platform/desktop/DesktopEntries.h"
#include "platform/keyring/LoginKeychainKeyStore.h"
#include "platform/x11/clipboard/SystemPasteboard.h"
#include "platform/x11/WorkspaceActivator.h"
#include "platform/x11/X11FrontApps.h"
#include "platform/x11/keys/XInputModifierMonitor.h"
#include "platform/x11/keys/XTestPasteTyper.h"
#include "platform/x11/keys/XcbHotKeys.h"

#include <QGuiApplication>
#include <QLocale>

namespace app {

VaviApp::VaviApp(Context context) : m_identity(std::move(context.identity))
{
    // 1. The hot keys.
    m_keySource = std::make_unique<platform::XcbHotKeys>();
    m_modifierSource = std::make_unique<platform::XInputModifierMonitor>();
    m_hotKeys = std::make_unique<VaviHotKeys>(*m_keySource, *m_modifierSource, context.accessibility);

    // 2. The front-application services, named after the installed desktop entries.
    m_entries = std::make_unique<platform::DesktopEntries>(platform::DesktopEntryIndex::applicationFolders(),
                                                           QLocale(), platform::DesktopEntries::FirstScan::inBackground,
                                                           context.scheduler);
    platform::DesktopEntries *entries = m_entries.get();
    m_apps = std::make_shared<platform::X11FrontApps>([entries] { return entries->current(); });
    m_system = std::make_shared<VaviSystemFront>(m_apps, std::move(context.isPanel));
    auto activator = std::make_shared<platform::WorkspaceActivator>(m_apps);

    // 3. The focus keeper, which is also the paster's activator.
    m_focus = std::make_shared<vavi::VaviPanelFocus>(m_system, activator, context.scheduler);

    // 4.–6. One clipboard for the paster and the engine; the paster signs what it writes with
    // this application's identifier, so the engine knows its own copies.
    // The terminals that paste only the primary selection get the clipboard's copy there too.
    m_pasteboard = std::make_shared<platform::SystemPasteboard>(QGuiApplication::clipboard());
    auto typer = std::make_shared<platform::XTestPasteTyper>(
        [pasteboard = std::weak_ptr(m_pasteboard)] {
            const std::shared_ptr<platform::SystemPasteboard> held = pasteboard.lock();
            return held && held->copyClipboardToSelection();
        });
    m_paster = std::make_shared<vavi::VaviPaster>(m_pasteboard, std::move(typer), m_focus, std::move(context.isTrusted),
                                                  pasteDelay, m_identity.identifier, context.scheduler);

    // 7.–9. The sealed store in the history folder, its key in the keyring. Nothing is read
    // here: the engine opens the history when the start-up order asks.
    auto keyStore = std::make_shared<platform::LoginKeychainKeyStore>(m_identity.keychainService(),
                                                                      QString(VaviAppIdentity::keychainAccount));
    auto store = std::make_shared<vavi::VaviStore>(m_identity.storageFolder(), keyStore);
    // No writer of this process exists yet; with the single-instance claim held no other does
    // either, so every temporary in the history's folders is a killed writer's leftover. Without
    // the claim only the age-based sweep of each write takes them.
    if (context.writers == HistoryWriters::onlyThisProcess)
        store->removeLeftoverTemporaries();

    // 10. The pins shared with the maker's other programs.
    std::shared_ptr<vavi::VaviPinsBridge> pins =
        vavi::VaviPinsBridge::make(context.sharedFolder, context.center, context.clock, context.ownDefaults);

    // 11. The engine.
    vavi::VaviEngine::Seams seams;
    seams.pasteboard = m_pasteboard;
    seams.paster = m_paster;
    seams.store = std::move(store);
    seams.pinsBridge = std::move(pins);
    seams.settingsStore = std::make_shared<vavi::VaviSettingsStore>(vavi::VaviSettingsStore::standard());
    seams.frontApp = [apps = m_apps] { return apps->frontmost(); };
    seams.appName = [entries](const QString &appID) -> std::optional<QString> {
        const std::optional<platform::DesktopEntryIndex::Entry> entry = entries->current()->byID(appID);
        return entry ? std::optional<QString>(entry->name) : std::nullopt;
    };
    seams.clock = std::move(context.clock);
    seams.scheduler = &context.scheduler;
    m_engine = std::make_unique<vavi::VaviEngine>(std::move(seams));

    // 12. Detection and saving leave the main thread.
    m_engine->capture().setDetectsLargeCopiesInBackground(true);
    m_engine->setSavesInBackground(true);
}

VaviApp::~VaviApp() = default;

} // namespace app
