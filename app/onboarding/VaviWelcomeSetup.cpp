/*
 * Connects the welcome controller to the running application. makeWelcome fills a
 * VaviWelcomeServices with small functions that read from and act on the engine, the accessibility
 * watcher, the panel, the clipboard and the login item, then moves it into a new controller. These
 * functions can run long after makeWelcome returns, so the objects they point to must outlive the
 * controller. The three watches share one helper, which reports the present value before any
 * change.
 */
#include "app/onboarding/VaviWelcomeSetup.h"

#include "app/onboarding/OnboardingQmlModule.h"
#include "app/onboarding/VaviWelcomeWindow.h"
#include "app/common/VaviPanelAppearance.h"
#include "core/capture/engine/VaviEngine.h"
#include "kit/system/AccessibilityWatcher.h"
#include "platform/LoginItem.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>

namespace app {

namespace {

using Watch = VaviWelcomeServices::Watch;

// Tells `handler` the value now and then each change of `signal`, until the handle goes.
template <typename Source, typename Signal, typename Read, typename T>
Watch watchValue(Source *source, Signal signal, Read read, std::function<void(T)> handler)
{
    // A null source gives an empty handle, and the handler is not called even for a first value.
    if (!source)
        return {};
    handler(read(*source));
    // The source is also the connection's context, so destroying it ends the connection and the
    // captured pointer is not used afterwards.
    const QMetaObject::Connection connection =
        QObject::connect(source, signal, source, [source, read, handler] { handler(read(*source)); });
    return Watch([connection] { QObject::disconnect(connection); });
}

} // namespace

std::unique_ptr<VaviWelcomeController> makeWelcome(WelcomeParts parts)
{
    // The parts parameter ends with this call, so the lambdas capture a pointer to the engine
    // itself.
    vavi::VaviEngine *engine = &parts.engine;
    VaviWelcomeServices services;
    services.scheduler = &parts.scheduler;
    services.accessibilityTrusted = parts.isTrusted;
    services.access = [engine] { return engine->access(); };
    services.watchAccessibility = [watcher = &parts.accessibility](std::function<void(bool)> handler) {
        return watchValue(watcher, &kit::AccessibilityWatcher::isGrantedChanged,
                          [](const kit::AccessibilityWatcher &w) { return w.isGranted(); }, std::move(handler));
    };
    services.watchAccess = [engine](std::function<void(vavi::VaviPasteboardAccess)> handler) {
        return watchValue(engine, &vavi::VaviEngine::accessChanged,
                          [](const vavi::VaviEngine &e) { return e.access(); }, std::move(handler));
    };
    // The panel is looked up when the watch is asked for, not here. If there is no panel by then,
    // the handle comes back empty and does not pick up a later one.
    services.watchPanelShown = [panel = parts.panelAppearance](std::function<void(bool)> handler) {
        return watchValue(panel ? panel() : nullptr, &VaviPanelAppearance::shownChanged,
                          [](const VaviPanelAppearance &a) { return a.shown(); }, std::move(handler));
    };
    services.settings = [engine] { return engine->settings(); };
    services.setSettings = [engine](const vavi::VaviSettings &settings) { engine->setSettings(settings); };
    services.refreshAccess = [engine] { engine->capture().refreshAccess(); };
    services.checkPasteboard = [engine] { engine->capture().checkPasteboard(); };
    services.capturePending = [engine] { engine->capture().capturePending(); };
    services.copyText = [](const QString &text) {
        // Plain text alone, so the copy is an ordinary one.
        auto *data = new QMimeData;
        data->setText(text);
        // The clipboard takes ownership of data, so it is not deleted here.
        QGuiApplication::clipboard()->setMimeData(data);
    };
    services.showLibrary = parts.showLibrary;
    services.showShortcutSettings = parts.showShortcutSettings;
    services.showPrivacySettings = parts.showPrivacySettings;
    if (platform::LoginItem *item = parts.loginItem) {
        services.loginItemEnabled = [item] { return item->isOn(); };
        services.registerLoginItem = [item] { item->set(true); };
    }
    services.modifiers = &parts.modifiers;
    // The window is made on the first show, in the engine the library and settings share.
    services.makeWindow = [qml = parts.qmlEngine, appearance = parts.appearance, reduce = parts.reduceMotion](
                              VaviWelcomeController &owner) -> std::unique_ptr<VaviWelcomeWindowHost> {
        QQmlEngine &views = qml();
        // Installed before the window is built, because the window's constructor loads its root
        // view at once.
        OnboardingQmlModule::install(views, appearance);
        return std::make_unique<VaviWelcomeWindow>(views, owner, reduce);
    };
    return std::make_unique<VaviWelcomeController>(std::move(services));
}

} // namespace app
