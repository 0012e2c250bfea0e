#include "app/shell/PellmarApplication.h"

#include "app/common/OwnAppIcon.h"
#include "app/library/window/FloatingPanel.h"
#include "app/library/window/LibraryHost.h"
#include "app/library/window/LibraryWindowController.h"
#include "app/onboarding/VaviWelcomeSetup.h"
#include "app/common/pictures/PictureSet.h"
#include "app/panel/window/KeyPanel.h"
#include "app/panel/window/PanelEvents.h"
#include "app/panel/window/VaviPanelController.h"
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
#include "app/shell/X11LibraryDesktop.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/records/VaviHistory.h"
#include "kit/system/AccessibilityWatcher.h"
#include "kit/system/BundleInfo.h"
#include "kit/house/HouseAppearance.h"
#include "kit/system/InputRecency.h"
#include "kit/system/LaunchReason.h"
#include "kit/system/PellmarActivity.h"
#include "kit/house/haptics/PellmarHaptics.h"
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

// Whether the process ends without taking its objects down once the quit's flush has written
// everything (PELLMAR_FULL_TEARDOWN in CMakeLists.txt). The sanitized test build takes everything
// down, so that the leak check at its exit still reports what a run leaked: after an early end
// it could not tell a leak from what the end left standing.
#if PELLMAR_FULL_TEARDOWN
constexpr bool endsWithoutTeardown = false;
#else
constexpr bool endsWithoutTeardown = true;
#endif

// Whether this process owns the clipboard or the primary selection of the display. Qt's teardown
// then offers their contents to a clipboard manager before the connection closes, so that what
// was copied from the application outlives it; that teardown is kept.
bool holdsASelection()
{
    const QClipboard *clipboard = QGuiApplication::clipboard();
    return clipboard->ownsClipboard() || clipboard->ownsSelection();
}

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

// The application's names, icon and habits, set before any window exists.
void setUpApplication()
{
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
}

// What the shell holds for the whole run before any window: the clock and the one scheduler,
// the user's defaults, the shared folder and the notification centre, whether anybody is at the
// machine, accessibility, appearance, updates and the copy feedback. Made in this order and
// ended in the reverse.
struct ShellServices {
    ShellServices(QGuiApplication &application, const kit::BundleInfo &bundleInfo,
                  const VaviAppIdentity &appIdentity, const QDBusConnection &sessionBus);

    bool isTrusted() const { return trust.isTrusted(); }

    const kit::BundleInfo &bundle;
    const VaviAppIdentity &identity;
    std::shared_ptr<platform::SystemClock> clock;
    // Everything done "later" or "every so often" is timed by this one scheduler.
    kit::TimerScheduler scheduler;
    kit::UserDefaults defaults;
    const kit::SharedFolder sharedFolder;
    platform::DBusNotificationCenter center;
    // Whether anybody is at the machine: logind's sleep and lock, the X screen saver's display
    // sleep.
    platform::LogindActivitySource logind;
    platform::XScreenSaverDisplaySleep displaySleep;
    kit::PellmarActivity activity;
    platform::XTestAccessibilityTrust trust;
    kit::AccessibilityWatcher accessibility;
    kit::HouseAppearance appearance;
    VaviUpdater updater;
    kit::InputRecency inputRecency;
    platform::UnavailableHapticPerformer hapticPerformer;
    kit::PellmarHaptics haptics;
    platform::XkbBellSound bell;
};

ShellServices::ShellServices(QGuiApplication &application, const kit::BundleInfo &bundleInfo,
                             const VaviAppIdentity &appIdentity, const QDBusConnection &sessionBus)
    : bundle(bundleInfo),
      identity(appIdentity),
      clock(std::make_shared<platform::SystemClock>()),
      scheduler(*clock),
      defaults(identity.identifier),
      sharedFolder(kit::SharedFolder::standard(identity.sharedNamespace())),
      logind(QDBusConnection::systemBus(), sessionBus),
      activity({&logind, &displaySleep}, scheduler),
      accessibility([this] { return isTrusted(); }, {}, center, scheduler,
                    kit::AccessibilityWatcher::applicationActivations()),
      appearance(std::make_unique<platform::PortalColorScheme>(scheduler, sessionBus)),
      updater(bundle, defaults, clock, VaviUpdater::Availability::unavailable, {}),
      inputRecency(monotonicSeconds),
      haptics(inputRecency, nullptr, hapticPerformer, monotonicSeconds)
{
    application.installEventFilter(&inputRecency);
}

// A page a window or the menu asks for, as the settings window names it; none is the page shown last.
std::optional<vavi::VaviSettingsPage> settingsPageOf(std::optional<ShellWindows::SettingsPage> page)
{
    if (!page)
        return std::nullopt;
    return *page == ShellWindows::SettingsPage::privacy ? vavi::VaviSettingsPage::privacy
                                                        : vavi::VaviSettingsPage::about;
}

// The windows and what they need of the desktop. Each window's controller comes with the graph,
// its window and QML on its first show; until then the hooks below do nothing. The application
// and the panel as the library window sees them.
struct ShellWindowSet final : LibraryHost, FloatingPanel {
    ShellWindowSet(ShellServices &services, const QDBusConnection &sessionBus);

    QQmlEngine &qmlEngine() override { return views.engine(); }
    QObject *mainMenu() override { return delegateMenu ? delegateMenu() : nullptr; }
    ViewPictures *pictures() override { return views.pictures(); }
    void openSettings(std::optional<ShellWindows::SettingsPage> page) override { showSettings(settingsPageOf(page)); }
    void hideOurWindows() override
    {
        panel->hidePanel(VaviPanelController::Close::dismissed);
        views.hideAll();
    }
    void adopt(QWindow &window) override { dock.adopt(window); }
    void hidePanelForOurWindow() override { panel->hidePanel(VaviPanelController::Close::toVavi); }
    void showPanel() override { panel->showPanel(); }
    void addToPanelStack(const QUuid &id) override { panel->model().pasteStack().add(id); }

    // The library's unsaved typing, handed to the engine when the panel opens and before the
    // engine writes the history on the way out.
    void keepLibraryDraft() const
    {
        if (library && library->existingModel())
            library->existingModel()->edits().keepDraft();
    }
    void showSettings(std::optional<vavi::VaviSettingsPage> page) const
    {
        if (settings)
            settings->show(page);
    }
    // Before the graph is built there is no library to show.
    void showLibrary() const
    {
        if (library)
            library->show();
    }
    // The library and settings windows close a shown panel before they come forward.
    bool panelShown() const override
    {
        return panel && panel->panel() && panel->panel()->isVisible() && panel->isShown();
    }
    void dismissPanel() const
    {
        if (panel)
            panel->hidePanel(VaviPanelController::Close::dismissed);
    }

    TaskbarPresence dock;
    std::unique_ptr<VaviApp> graph;
    // After the graph, whose engine and applications its pictures read: it goes first.
    ShellViews views;
    const QString quickLookRoot;
    RefusingNetworkAccessFactory panelNetwork;
    // The panel only fades, without moving, when the desktop asks for less motion.
    platform::PortalReduceMotion reduceMotion;
    std::unique_ptr<VaviPanelController> panel;
    // Keys, clicks and effects of the open panel; the raw-key watches run only while needed.
    platform::X11PasteChords pasteChords;
    platform::DesktopWorkspace workspace;
    std::unique_ptr<PanelEvents> panelEvents;
    // The library window shows in the engine the shell's views share.
    platform::UnavailableShareService sharing;
    std::unique_ptr<X11LibraryDesktop> libraryDesktop;
    std::unique_ptr<LibraryWindowController> library;
    std::unique_ptr<VaviWelcomeController> welcome;
    // The main menu, once the delegate that builds it exists.
    std::function<QObject *()> delegateMenu;
    // The login item starts what is running now: the AppImage when it came from one.
    platform::AutostartLoginItem loginItem;
    std::unique_ptr<SettingsWindowController> settings;
    // The welcome window's hook, once the delegate holds it.
    std::function<void()> showWelcome;
};

ShellWindowSet::ShellWindowSet(ShellServices &services, const QDBusConnection &sessionBus)
    : quickLookRoot(VaviPanelController::scratchRootPath(services.identity.testTag)),
      reduceMotion(services.scheduler, sessionBus),
      workspace(sessionBus),
      loginItem(platform::AutostartLoginItem::standardPath(),
                platform::AppImage::runningImage(QProcessEnvironment::systemEnvironment())
                    .value_or(QCoreApplication::applicationFilePath()))
{
}

// The panel's controller, its answer to the desktop's motion setting and its events.
void makePanel(ShellServices &s, ShellWindowSet &w)
{
    w.panel = std::make_unique<VaviPanelController>(VaviPanelController::Services{
        .engine = w.graph->engine(),
        .focus = w.graph->focus(),
        .defaults = s.defaults,
        .entries = w.graph->desktopEntries(),
        .houseAppearance = &s.appearance,
        .scratchRoot = w.quickLookRoot,
        .now = [clock = s.clock] { return clock->now(); },
        .scheduler = s.scheduler,
        .calendar = vavi::Calendar::forLocale(QLocale(), QTimeZone::systemTimeZone()),
        .commitLibraryDraft = [&w] { w.keepLibraryDraft(); },
        .browserName = [] { return platform::DefaultBrowser::current(); },
        .networkFactory = &w.panelNetwork,
    });
    w.panel->setReduceMotion(w.reduceMotion.reduceMotion());
    QObject::connect(&w.reduceMotion, &platform::PortalReduceMotion::reduceMotionChanged, w.panel.get(),
                     &VaviPanelController::setReduceMotion);
    w.panelEvents = std::make_unique<PanelEvents>(*w.panel, [&w]() -> QWindow * { return w.panel->panel(); },
                                                  PanelEvents::Services{
                                                      .pointer = w.graph->hotKeys().modifierMonitor(),
                                                      .pasteChords = w.pasteChords,
                                                      .workspace = w.workspace,
                                                      .resetTap = [&w] { w.graph->hotKeys().resetTap(); },
                                                      .showSettings = [&w] { w.showSettings(std::nullopt); },
                                                      .scheduler = s.scheduler,
                                                  });
}

// The library window's controller, and the pictures the library and settings windows share.
void makeLibrary(ShellServices &s, ShellWindowSet &w)
{
    w.libraryDesktop = std::make_unique<X11LibraryDesktop>(w.graph->frontApps());
    w.library = std::make_unique<LibraryWindowController>(LibraryWindowController::Services{
        .engine = w.graph->engine(),
        .defaults = s.defaults,
        .scheduler = s.scheduler,
        .clock = s.clock,
        .calendar = vavi::Calendar::forLocale(QLocale(), QTimeZone::systemTimeZone()),
        .workspace = w.workspace,
        .sharing = w.sharing,
        .scratchRoot = w.quickLookRoot,
        .appearance = &s.appearance,
        .ownPID = static_cast<qint32>(QCoreApplication::applicationPid()),
        .desktop = w.libraryDesktop.get(),
        .panel = &w,
        .host = &w,
    });
    // The library and settings windows draw applications' icons through the one provider of
    // their shared engine.
    w.views.setPictureSource([&w] {
        return std::make_unique<PictureSet>(w.graph->engine(), w.graph->desktopEntries());
    });
}

// The settings window's controller, and the context its pages are handed when it opens.
void makeSettings(ShellServices &s, ShellWindowSet &w)
{
    w.settings = std::make_unique<SettingsWindowController>(SettingsWindowController::Services{
        .defaults = s.defaults,
        .qmlEngine = [&w]() -> QQmlEngine & { return w.views.engine(); },
        .appearance = &s.appearance,
        .engine = &w.graph->engine(),
        .mainMenu = [&w] { return w.delegateMenu ? w.delegateMenu() : nullptr; },
        .makeContext = [&s, &w, applications = &w.graph->desktopEntries()] {
            return std::make_unique<SettingsContext>(SettingsContext::Services{
                .library = &w.library->model(),
                .version = appVersionText(s.bundle),
                .updater = s.updater.isAvailable() ? &s.updater : nullptr,
                .loginItem = w.loginItem,
                .workspace = w.workspace,
                .accessibilityOn = [&s] { return s.isTrusted(); },
                .showWelcome = [&w] {
                    if (w.showWelcome)
                        w.showWelcome();
                },
                .applications = applications,
                .pictures = w.views.pictures(),
            });
        },
        .panelShown = [&w] { return w.panelShown(); },
        .hidePanelForVavi = [&w] { w.hidePanelForOurWindow(); },
        .adopt = [&w](QWindow &window) { w.adopt(window); },
    });
}

// The engine, hot keys and paste road, then the controllers of the windows that use them.
AppDelegate::Graph buildGraph(ShellServices &s, ShellWindowSet &w, SingleInstance::Role role)
{
    w.graph = std::make_unique<VaviApp>(VaviApp::Context{
        .identity = s.identity,
        .sharedFolder = s.sharedFolder,
        .center = s.center,
        .ownDefaults = s.defaults,
        .clock = s.clock,
        .scheduler = s.scheduler,
        .accessibility = &s.accessibility,
        .isTrusted = [&s] { return s.isTrusted(); },
        .isPanel = [](const QWindow &window) { return qobject_cast<const KeyPanel *>(&window) != nullptr; },
        .writers = role == SingleInstance::Role::first ? VaviApp::HistoryWriters::onlyThisProcess
                                                       : VaviApp::HistoryWriters::maybeOthers,
    });
    makePanel(s, w);
    makeLibrary(s, w);
    makeSettings(s, w);
    return AppDelegate::Graph{&w.graph->engine(), &w.graph->hotKeys()};
}

// The welcome flow: its controller on the first show, its window and QML then too.
void showWelcomeWindow(ShellServices &s, ShellWindowSet &w)
{
    if (!w.graph)
        return;
    if (!w.welcome)
        w.welcome = makeWelcome(WelcomeParts{
            .engine = w.graph->engine(),
            .accessibility = s.accessibility,
            .isTrusted = [&s] { return s.isTrusted(); },
            .panelAppearance = [&w]() -> VaviPanelAppearance * { return w.panel ? &w.panel->appearance() : nullptr; },
            .modifiers = w.graph->hotKeys().modifierMonitor(),
            .scheduler = s.scheduler,
            .qmlEngine = [&w]() -> QQmlEngine & { return w.views.engine(); },
            .appearance = &s.appearance,
            .reduceMotion = [&w] { return w.reduceMotion.reduceMotion(); },
            .showLibrary = [&w] { w.showLibrary(); },
            .showShortcutSettings = [&w] { w.showSettings(vavi::VaviSettingsPage::shortcuts); },
            .showPrivacySettings = [&w] { w.showSettings(vavi::VaviSettingsPage::privacy); },
            .loginItem = &w.loginItem,
        });
    w.welcome->show();
}

// The shell's hooks into the windows: the menu, a reopen and quitting reach them through these.
ShellWindows windowHooks(ShellServices &s, ShellWindowSet &w)
{
    ShellWindows hooks;
    hooks.showLibrary = [&w] { w.showLibrary(); };
    hooks.showWelcome = [&s, &w] { showWelcomeWindow(s, w); };
    hooks.showSettings = [&w](std::optional<ShellWindows::SettingsPage> page) { w.showSettings(settingsPageOf(page)); };
    hooks.hideAll = [&w] {
        w.dismissPanel();
        w.views.hideAll();
    };
    // The shortcut recorders release the global shortcuts while they record.
    hooks.installRecorderHooks = [&w](ShellWindows::RecorderHooks recorderHooks) {
        if (w.settings)
            w.settings->recorders().setHooks({.onRecordingStart = std::move(recorderHooks.onRecordingStart),
                                              .onRecordingEnd = std::move(recorderHooks.onRecordingEnd)});
    };
    hooks.removeQuickLookFolder = [root = w.quickLookRoot] { VaviPanelController::removeScratchFolder(root); };
    return hooks;
}

// What the global shortcuts do to the windows and the engine.
VaviShortcutActions shortcutActions(ShellWindowSet &w)
{
    VaviShortcutActions actions;
    actions.showLibrary = [&w] { w.showLibrary(); };
    actions.panelIsShown = [&w] { return w.panel && w.panel->isShown(); };
    actions.showPanel = [&w] {
        if (w.panel)
            w.panel->showPanel();
    };
    actions.dismissPanel = [&w] { w.dismissPanel(); };
    actions.isPaused = [&w] { return w.graph && w.graph->engine().capture().isPaused(); };
    actions.resume = [&w] {
        if (w.graph)
            w.graph->engine().capture().resume();
    };
    actions.pauseUntilResumed = [&w] {
        if (w.graph)
            w.graph->engine().capture().pause(std::nullopt);
    };
    return actions;
}

// Everything the application delegate is handed: the services, how the graph is built, the
// copy feedback and the hooks into the windows.
AppDelegate::Services delegateServices(ShellServices &s, ShellWindowSet &w, SingleInstance::Role role)
{
    AppDelegate::Services services;
    services.launchReason = [&s] {
        platform::SessionConsoleLogin consoleLogin(QDBusConnection::systemBus(),
                                                   platform::SessionConsoleLogin::systemAccountingFile(),
                                                   platform::SessionConsoleLogin::currentUserName());
        return kit::launch::detect(VaviAppIdentity::loginItem(VaviAppIdentity::loginItemPath()), s.defaults,
                                   s.clock->now(), kit::launch::takeLaunchEnvironment(), consoleLogin);
    };
    // The offer to move an AppImage into ~/Applications needs its question window, which comes
    // with the welcome window; until then nothing is offered.
    services.offerMove = {};
    services.testTag = s.identity.testTag;
    services.defaults = &s.defaults;
    services.updater = &s.updater;
    services.accessibility = &s.accessibility;
    services.buildGraph = [&s, &w, role] { return buildGraph(s, w, role); };
    services.activity = &s.activity;
    services.scheduler = &s.scheduler;
    services.dock = &w.dock;
    services.appearance = &s.appearance;
    services.playCopySound = [&s] { s.bell.play(u"Tink"_s); };
    services.performCopyHaptic = [&s] { s.haptics.perform(kit::HapticPattern::alignment); };
    services.activate = [&w] { w.views.activate(); };
    services.quit = [] { QCoreApplication::quit(); };
    services.windows = windowHooks(s, w);
    w.showWelcome = services.windows.showWelcome;
    services.shortcuts = shortcutActions(w);
    return services;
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
    setUpApplication();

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

    ShellServices shell(application, bundle, identity, sessionBus);
    ShellWindowSet windows(shell, sessionBus);
    AppDelegate delegate(delegateServices(shell, windows, role));
    instance.onReopen = [&delegate] { delegate.handleReopen(); };
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &delegate, [&delegate, &windows] {
        windows.keepLibraryDraft();
        delegate.willTerminate();
    });
    // A broken X connection ends the process without aboutToQuit.
    FlushOnExit flushOnExit([&delegate, &windows] {
        windows.keepLibraryDraft();
        delegate.willTerminate();
    });
    // The windows show the menu the first policy pass builds.
    windows.delegateMenu = [&delegate]() -> QObject * { return delegate.mainMenu(); };
    delegate.didFinishLaunching();
    const int code = QGuiApplication::exec();
    // An opening of the history, or a save asking for its first key, that still waits on a
    // keyring which does not answer holds the store's thread, and the graph waits for that
    // thread as it goes: for the whole of the key store's time limit, past the flush's patience.
    // Nothing of a history that is not open is ever written, and a save without its key seals
    // nothing, so the process ends here instead; the system frees what it holds.
    if (windows.graph && (windows.graph->engine().isOpening() || delegate.leftTheStoreAtWork())) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    if (endsWithoutTeardown && delegate.flushedForQuit() && !holdsASelection()) {
        // Every write of the history is done, the scratch folder is gone and the draft kept:
        // what remains of the teardown only hands memory back to a process about to
        // end (a large history's hundreds of thousands of allocations, the views' objects, the
        // threads joined one by one), which took most of a quit at 10,000 copies. The defaults'
        // last changes are written first, as their destructor would have.
        shell.defaults.sync();
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

} // namespace app
