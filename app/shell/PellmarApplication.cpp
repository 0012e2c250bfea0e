#include "app/shell/PellmarApplication.h"

#include "app/common/OwnAppIcon.h"
#include "app/library/window/LibraryWindowController.h"
#include "app/onboarding/VaviWelcomeSetup.h"
#include "app/panel/pictures/PanelPictureSet.h"
#include "app/panel/window/KeyPanel.h"
#include "app/panel/preview/PreviewScratch.h"
#include "app/panel/window/PanelEvents.h"
#include "app/panel/window/VaviPanelController.h"
#include "app/panel/preview/VaviPanelQuickLook.h"
#include "app/settings/window/SettingsWindowController.h"
#include "app/shell/AppDelegate.h"
#include "app/shell/RefusingNetworkAccessFactory.h"
#include "app/shell/FlushOnExit.h"
#include "app/shell/QuitOnSignal.h"
#include "app/shell/ShellViews.h"
#include "app/shell/SingleInstance.h"
#include "app/shell/TaskbarPresence.h"
#include "app/shell/VaviApp.h"
#include "app/shell/VaviAppIdentity.h"
#include "app/shell/VaviUpdater.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/system/AccessibilityWatcher.h"
#include "kit/system/BundleInfo.h"
#include "kit/house/HouseAppearance.h"
#include "kit/system/InputRecency.h"
#include "kit/system/LaunchReason.h"
#include "kit/system/PellmarActivity.h"
#include "kit/house/PellmarHaptics.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/files/UserDefaults.h"
#include "kit/concurrency/TimerScheduler.h"
#include "platform/SystemClock.h"
#include "platform/UnavailableHapticPerformer.h"
#include "platform/UnavailableShareService.h"
#include "platform/dbus/DBusNotificationCenter.h"
#include "platform/dbus/DesktopWorkspace.h"
#include "platform/dbus/PortalColorScheme.h"
#include "platform/dbus/PortalReduceMotion.h"
#include "platform/desktop/AutostartLoginItem.h"
#include "platform/desktop/DefaultBrowser.h"
#include "platform/session/AppImage.h"
#include "platform/session/LogindActivitySource.h"
#include "platform/session/SessionConsoleLogin.h"
#include "platform/x11/keys/X11PasteChords.h"
#include "platform/x11/WorkspaceActivator.h"
#include "platform/x11/X11ActivationWatch.h"
#include "platform/x11/X11DirectRendering.h"
#include "platform/x11/XScreenSaverDisplaySleep.h"
#include "platform/x11/XTestAccessibilityTrust.h"
#include "platform/x11/XkbBellSound.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QIcon>
#include <QProcessEnvironment>
#include <QQuickWindow>
#include <QTimeZone>

#include <openssl/crypto.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Seconds on a clock that never jumps, for the haptic's input recency.
double monotonicSeconds()
{
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return static_cast<double>(started.nsecsElapsed()) / 1e9;
}

// On a display without direct rendering (a virtual or remote one) Qt Quick's OpenGL is Mesa's
// llvmpipe: with 10,000 copies the first show added 160 to 185 MB to the process (LLVM and the
// rasteriser's buffers among them) and a keystroke in the search 75 to 145 ms of CPU over a
// thread per core; drawn in software, 65 MB and 45 to 55 ms. A backend the person chose stays
// theirs. Decided before the first window, as Qt picks its render loop then.
void chooseQuickGraphics()
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        return;
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && !platform::X11DirectRendering::offered(x11->connection()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

// Qt draws a window's next frame a while after the first change that asks for one (5 ms unless
// told), so that changes made in that time share the frame. Drawn in software, without a
// display's refresh to wait for, that wait was most of a keystroke's delay before its frame:
// the search, the list and the preview change within the one key event, and the frame waited
// for the rest of the 5 ms after them. One millisecond still lets replies that arrive together
// share a frame. Animations keep their own clock. A value the person set stays theirs. Read by
// Qt at the first frame asked for, so set before any window exists.
void shortenTheWaitForFrames()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_UPDATE_IDLE_TIME"))
        qputenv("QT_QPA_UPDATE_IDLE_TIME", "1");
}

} // namespace

int runPellmarClipboard(int argc, char *argv[])
{
    // The pending save may have to be sealed from an exit handler (see FlushOnExit), so OpenSSL
    // must not tear itself down in one of its own; the system frees what it holds at exit anyway.
    // This is the process's first call into OpenSSL, the one that decides.
    OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
    shortenTheWaitForFrames();
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(u"Pellmar Clipboard"_s);
    QGuiApplication::setOrganizationDomain(u"orlanthe.app"_s);
    QGuiApplication::setDesktopFileName(QString(VaviAppIdentity::defaultIdentifier));
    // Drawn by the SVG icon engine only when a window shows it, at the size asked for.
    QGuiApplication::setWindowIcon(QIcon(QString::fromLatin1(ownAppIconPath)));
    // Closing the last window leaves the application running in the background.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Qt announces every new clipboard owner to each text field of the views, and each field
    // then asks the owner on this thread, waiting up to five seconds, whether it offers text: an
    // owner that answers late or never would freeze the views and hold up the clipboard watch's
    // own read behind that question. Copies are learnt through the watch (SystemPasteboard), and
    // a paste into a field still reads the clipboard when the user asks for it.
    QGuiApplication::clipboard()->blockSignals(true);
    chooseQuickGraphics();

    const kit::BundleInfo bundle = kit::BundleInfo::compiledIn();
    const VaviAppIdentity identity = VaviAppIdentity::from(bundle);

    // One instance per session, decided before anything touches the history.
    const QDBusConnection sessionBus = QDBusConnection::sessionBus();
    SingleInstance instance(sessionBus, identity.busName());
    const SingleInstance::Role role = instance.claim();
    switch (role) {
    case SingleInstance::Role::second:
        return SingleInstance::askToReopen(sessionBus, identity.busName());
    case SingleInstance::Role::alone:
        qWarning("Pellmar Clipboard runs without a session bus: a second start would not be noticed.");
        break;
    case SingleInstance::Role::first:
        break;
    }
    QuitOnSignal quitOnSignal([] { QCoreApplication::quit(); });

    auto clock = std::make_shared<platform::SystemClock>();
    // Everything done "later" or "every so often" is timed by this one scheduler.
    kit::TimerScheduler scheduler(*clock);
    kit::UserDefaults defaults(identity.identifier);
    const kit::SharedFolder sharedFolder = kit::SharedFolder::standard(identity.sharedNamespace());
    platform::DBusNotificationCenter center;

    // Whether anybody is at the machine: logind's sleep and lock, the X screen saver's display
    // sleep.
    platform::LogindActivitySource logind(QDBusConnection::systemBus(), sessionBus);
    platform::XScreenSaverDisplaySleep displaySleep;
    kit::PellmarActivity activity({&logind, &displaySleep}, scheduler);

    platform::XTestAccessibilityTrust trust;
    kit::AccessibilityWatcher accessibility([&trust] { return trust.isTrusted(); }, {}, center, scheduler,
                                            kit::AccessibilityWatcher::applicationActivations());
    kit::HouseAppearance appearance(std::make_unique<platform::PortalColorScheme>(scheduler, sessionBus));
    VaviUpdater updater(bundle, defaults, clock, VaviUpdater::Availability::unavailable, {});

    kit::InputRecency inputRecency(monotonicSeconds);
    application.installEventFilter(&inputRecency);
    platform::UnavailableHapticPerformer hapticPerformer;
    kit::PellmarHaptics haptics(inputRecency, nullptr, hapticPerformer, monotonicSeconds);
    platform::XkbBellSound bell;

    TaskbarPresence dock;
    std::unique_ptr<VaviApp> graph;
    // After the graph, whose engine and applications its pictures read: it goes first.
    ShellViews views;
    // The panel: its controller comes with the graph, its window and QML on the first show.
    const QString quickLookRoot = PreviewScratch::standardRootPath(identity.testTag);
    RefusingNetworkAccessFactory panelNetwork;
    // The panel only fades, without moving, when the desktop asks for less motion.
    platform::PortalReduceMotion reduceMotion(scheduler, sessionBus);
    std::unique_ptr<VaviPanelController> panel;
    // Keys, clicks and effects of the open panel; the raw-key watches run only while needed.
    platform::X11PasteChords pasteChords;
    platform::DesktopWorkspace workspace(sessionBus);
    std::unique_ptr<PanelEvents> panelEvents;
    // The library window: its controller comes with the graph, its window and QML on the first
    // show, in the engine the shell's views share.
    platform::UnavailableShareService sharing;
    std::unique_ptr<LibraryWindowController> library;
    // The welcome flow: its controller on the first show, its window and QML then too.
    std::unique_ptr<VaviWelcomeController> welcome;
    // The library's unsaved typing, handed to the engine when the panel opens and before the
    // engine writes the history on the way out.
    const auto keepLibraryDraft = [&library] {
        if (library && library->existingModel())
            library->existingModel()->keepDraft();
    };
    // The main menu, once the delegate that builds it exists.
    std::function<QObject *()> delegateMenu;
    // The settings window: its controller comes with the graph, its window and QML on the first
    // show. The login item starts what is running now: the AppImage when it came from one.
    platform::AutostartLoginItem loginItem(
        platform::AutostartLoginItem::standardPath(),
        platform::AppImage::runningImage(QProcessEnvironment::systemEnvironment())
            .value_or(QCoreApplication::applicationFilePath()));
    std::unique_ptr<SettingsWindowController> settings;
    const auto showSettings = [&settings](std::optional<vavi::VaviSettingsPage> page) {
        if (settings)
            settings->show(page);
    };
    // The welcome window's hook, once the delegate holds it.
    std::function<void()> showWelcome;

    AppDelegate::Services services;
    services.launchReason = [&] {
        platform::SessionConsoleLogin consoleLogin(QDBusConnection::systemBus(),
                                                   platform::SessionConsoleLogin::systemAccountingFile(),
                                                   platform::SessionConsoleLogin::currentUserName());
        return kit::launch::detect(VaviAppIdentity::loginItem(VaviAppIdentity::loginItemPath()), defaults,
                                   clock->now(), kit::launch::takeLaunchEnvironment(), consoleLogin);
    };
    // The offer to move an AppImage into ~/Applications needs its question window, which comes
    // with the welcome window; until then nothing is offered.
    services.offerMove = {};
    services.testTag = identity.testTag;
    services.defaults = &defaults;
    services.updater = &updater;
    services.accessibility = &accessibility;
    services.buildGraph = [&] {
        graph = std::make_unique<VaviApp>(VaviApp::Context{
            .identity = identity,
            .sharedFolder = sharedFolder,
            .center = center,
            .ownDefaults = defaults,
            .clock = clock,
            .scheduler = scheduler,
            .accessibility = &accessibility,
            .isTrusted = [&trust] { return trust.isTrusted(); },
            .isPanel = [](const QWindow &window) { return qobject_cast<const KeyPanel *>(&window) != nullptr; },
            .writers = role == SingleInstance::Role::first ? VaviApp::HistoryWriters::onlyThisProcess
                                                           : VaviApp::HistoryWriters::maybeOthers,
        });
        panel = std::make_unique<VaviPanelController>(VaviPanelController::Services{
            .engine = graph->engine(),
            .focus = graph->focus(),
            .defaults = defaults,
            .entries = graph->desktopEntries(),
            .houseAppearance = &appearance,
            .scratchRoot = quickLookRoot,
            .now = [clock] { return clock->now(); },
            .scheduler = scheduler,
            .calendar = vavi::Calendar::forLocale(QLocale(), QTimeZone::systemTimeZone()),
            .commitLibraryDraft = keepLibraryDraft,
            .browserName = [] { return platform::DefaultBrowser::current(); },
            .networkFactory = &panelNetwork,
        });
        panel->setReduceMotion(reduceMotion.reduceMotion());
        QObject::connect(&reduceMotion, &platform::PortalReduceMotion::reduceMotionChanged, panel.get(),
                         &VaviPanelController::setReduceMotion);
        panelEvents = std::make_unique<PanelEvents>(*panel, [&panel]() -> QWindow * { return panel->panel(); },
                                                    PanelEvents::Services{
                                                        .pointer = graph->hotKeys().modifierMonitor(),
                                                        .pasteChords = pasteChords,
                                                        .workspace = workspace,
                                                        .resetTap = [&graph] { graph->hotKeys().resetTap(); },
                                                        .showSettings = [showSettings] { showSettings(std::nullopt); },
                                                        .scheduler = scheduler,
                                                    });
        // The library and settings windows close a shown panel before they come forward.
        const auto panelShown = [&panel] {
            return panel && panel->panel() && panel->panel()->isVisible() && panel->isShown();
        };
        const auto hidePanelForVavi = [&panel] { panel->hidePanel(VaviPanelController::Close::toVavi); };
        library = std::make_unique<LibraryWindowController>(LibraryWindowController::Services{
            .engine = graph->engine(),
            .defaults = defaults,
            .scheduler = scheduler,
            .clock = clock,
            .calendar = vavi::Calendar::forLocale(QLocale(), QTimeZone::systemTimeZone()),
            .qmlEngine = [&views]() -> QQmlEngine & { return views.engine(); },
            .appearance = &appearance,
            .mainMenu = [&delegateMenu] { return delegateMenu ? delegateMenu() : nullptr; },
            .frontmost = [apps = graph->frontApps()] { return apps->frontmost(); },
            .ownPID = static_cast<qint32>(QCoreApplication::applicationPid()),
            .watchActivations = [](std::function<void()> changed) -> std::unique_ptr<QObject> {
                return std::make_unique<platform::X11ActivationWatch>(std::move(changed));
            },
            .panelShown = panelShown,
            .hidePanelForVavi = hidePanelForVavi,
            .showPanel = [&panel] { panel->showPanel(); },
            .addToStack = [&panel](const QUuid &id) { panel->model().addToStack(id); },
            .activate = [activator = std::make_shared<platform::WorkspaceActivator>(graph->frontApps())](
                            const vavi::VaviTargetApp &app) { activator->activate(app); },
            .hideOurWindows = [&views, &panel] {
                panel->hidePanel(VaviPanelController::Close::dismissed);
                views.hideAll();
            },
            .workspace = workspace,
            .sharing = sharing,
            .showSettings =
                [showSettings](std::optional<ShellWindows::SettingsPage>) { showSettings(std::nullopt); },
            .adopt = [&dock](QWindow &window) { dock.adopt(window); },
            .scratchRoot = quickLookRoot,
            .pictures = [&views] { return views.pictures(); },
            .browserName = [] { return platform::DefaultBrowser::current(); },
        });
        // The library and settings windows draw applications' icons through the one provider of
        // their shared engine.
        views.setPictureSource([&graph] {
            return std::make_unique<PanelPictureSet>(graph->engine(), graph->desktopEntries());
        });
        settings = std::make_unique<SettingsWindowController>(SettingsWindowController::Services{
            .defaults = defaults,
            .qmlEngine = [&views]() -> QQmlEngine & { return views.engine(); },
            .appearance = &appearance,
            .engine = &graph->engine(),
            .mainMenu = [&delegateMenu] { return delegateMenu ? delegateMenu() : nullptr; },
            .makeContext = [&library, &views, &bundle, &updater, &loginItem, &workspace, &trust, &showWelcome,
                            applications = &graph->desktopEntries()] {
                return std::make_unique<SettingsContext>(SettingsContext::Services{
                    .library = &library->model(),
                    .version = appVersionText(bundle),
                    .updater = updater.isAvailable() ? &updater : nullptr,
                    .loginItem = loginItem,
                    .workspace = workspace,
                    .accessibilityOn = [&trust] { return trust.isTrusted(); },
                    .showWelcome = [&showWelcome] {
                        if (showWelcome)
                            showWelcome();
                    },
                    .applications = applications,
                    .pictures = views.pictures(),
                });
            },
            .panelShown = panelShown,
            .hidePanelForVavi = hidePanelForVavi,
            .adopt = [&dock](QWindow &window) { dock.adopt(window); },
        });
        return AppDelegate::Graph{&graph->engine(), &graph->hotKeys()};
    };
    services.activity = &activity;
    services.scheduler = &scheduler;
    services.dock = &dock;
    services.appearance = &appearance;
    services.playCopySound = [&bell] { bell.play(u"Tink"_s); };
    services.performCopyHaptic = [&haptics] { haptics.perform(kit::HapticPattern::alignment); };
    services.activate = [&views] { views.activate(); };
    services.quit = [] { QCoreApplication::quit(); };
    // Before the graph is built there is no library to show.
    const auto showLibrary = [&library] {
        if (library)
            library->show();
    };
    services.windows.showLibrary = showLibrary;
    services.windows.showWelcome = [&] {
        if (!graph)
            return;
        if (!welcome)
            welcome = makeWelcome(WelcomeParts{
                .engine = graph->engine(),
                .accessibility = accessibility,
                .isTrusted = [&trust] { return trust.isTrusted(); },
                .panelAppearance = [&panel]() -> VaviPanelAppearance * { return panel ? &panel->appearance() : nullptr; },
                .modifiers = graph->hotKeys().modifierMonitor(),
                .scheduler = scheduler,
                .qmlEngine = [&views]() -> QQmlEngine & { return views.engine(); },
                .appearance = &appearance,
                .reduceMotion = [&reduceMotion] { return reduceMotion.reduceMotion(); },
                .showLibrary = showLibrary,
                .showShortcutSettings = [showSettings] { showSettings(vavi::VaviSettingsPage::shortcuts); },
                .showPrivacySettings = [showSettings] { showSettings(vavi::VaviSettingsPage::privacy); },
                .loginItem = &loginItem,
            });
        welcome->show();
    };
    showWelcome = services.windows.showWelcome;
    services.windows.showSettings = [showSettings](std::optional<ShellWindows::SettingsPage> page) {
        if (!page)
            showSettings(std::nullopt);
        else
            showSettings(*page == ShellWindows::SettingsPage::privacy ? vavi::VaviSettingsPage::privacy
                                                                      : vavi::VaviSettingsPage::about);
    };
    services.windows.hideAll = [&views, &panel] {
        if (panel)
            panel->hidePanel(VaviPanelController::Close::dismissed);
        views.hideAll();
    };
    // The shortcut recorders release the global shortcuts while they record.
    services.windows.installRecorderHooks = [&settings](ShellWindows::RecorderHooks hooks) {
        if (settings)
            settings->recorders().setHooks({.onRecordingStart = std::move(hooks.onRecordingStart),
                                            .onRecordingEnd = std::move(hooks.onRecordingEnd)});
    };
    services.windows.removeQuickLookFolder = [quickLookRoot] { VaviPanelQuickLook::removeFolder(quickLookRoot); };
    services.shortcuts.showLibrary = showLibrary;
    services.shortcuts.panelIsShown = [&panel] { return panel && panel->isShown(); };
    services.shortcuts.showPanel = [&panel] {
        if (panel)
            panel->showPanel();
    };
    services.shortcuts.dismissPanel = [&panel] {
        if (panel)
            panel->hidePanel(VaviPanelController::Close::dismissed);
    };
    services.shortcuts.isPaused = [&graph] { return graph && graph->engine().isPaused(); };
    services.shortcuts.resume = [&graph] {
        if (graph)
            graph->engine().resume();
    };
    services.shortcuts.pauseUntilResumed = [&graph] {
        if (graph)
            graph->engine().pause(std::nullopt);
    };

    AppDelegate delegate(std::move(services));
    instance.onReopen = [&delegate] { delegate.handleReopen(); };
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, [&delegate, keepLibraryDraft] {
        keepLibraryDraft();
        delegate.willTerminate();
    });
    // A broken X connection ends the process without aboutToQuit.
    FlushOnExit flushOnExit([&delegate, keepLibraryDraft] {
        keepLibraryDraft();
        delegate.willTerminate();
    });
    // The windows show the menu the first policy pass builds.
    delegateMenu = [&delegate]() -> QObject * { return delegate.mainMenu(); };
    delegate.didFinishLaunching();
    const int code = QGuiApplication::exec();
    // An opening of the history that still waits on a keyring which does not answer holds the
    // store's thread, and the graph waits for that thread as it goes: for the whole of the key
    // store's time limit. Nothing of a history that is not open is ever written, so the process
    // ends here instead; the system frees what it holds.
    if (graph && graph->engine().isOpening()) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

} // namespace app
