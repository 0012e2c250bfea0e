#pragma once

#include "app/shell/DockPresence.h"
#include "app/common/ShellWindows.h"
#include "app/shell/VaviHotKeys.h"
#include "app/shell/VaviMainMenu.h"
#include "app/shell/VaviShortcutActions.h"
#include "app/shell/VaviUpdater.h"
#include "core/capture/engine/FlushOutcome.h"
#include "core/models/VaviCopyTick.h"
#include "kit/system/LaunchReason.h"
#include "kit/system/PellmarActivity.h"
#include "kit/files/UserDefaults.h"
#include "kit/concurrency/Scheduler.h"

#include <QMetaObject>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class AccessibilityWatcher;
class HouseAppearance;
} // namespace kit

namespace vavi {
class VaviEngine;
}

namespace app {

// The application's start-up order, its poll and prune timers, the copy sound, the settings
// that change the running application, a reopen and quitting. Everything it reaches comes in
// through `Services`, so tests run it over fakes and recording windows. Main thread only.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // The long-lived objects the start-up order builds at its eighth step.
    struct Graph {
        vavi::VaviEngine *engine = nullptr;
        VaviHotKeys *hotKeys = nullptr;
    };

    struct Services {
        // Why this process started (login item, relaunch or opened by the user).
        std::function<kit::LaunchReason()> launchReason;
        // The offer to move the application file into an Applications folder; may relaunch.
        std::function<void()> offerMove;
        std::optional<QString> testTag;
        // Holds "vaviShowAtLaunch"; must outlive the delegate.
        kit::UserDefaults *defaults = nullptr;
        VaviUpdater *updater = nullptr;
        kit::AccessibilityWatcher *accessibility = nullptr;
        // Builds the engine, hot keys and paste road, once.
        std::function<Graph()> buildGraph;
        kit::PellmarActivity *activity = nullptr;
        // Runs the prune; must outlive the delegate. Polling and pruning need it and the activity.
        kit::Scheduler *scheduler = nullptr;
        DockPresence *dock = nullptr;
        kit::HouseAppearance *appearance = nullptr;
        std::function<void()> playCopySound;
        std::function<void()> performCopyHaptic;
        // Brings this application forward (before an update check the user asked for).
        std::function<void()> activate;
        // Ends the event loop (the menu's Quit).
        std::function<void()> quit;
        ShellWindows windows;
        VaviShortcutActions shortcuts;
    };

    // The poll runs twice a second and may come a quarter second late; the prune runs every
    // minute, twenty seconds either way.
    static constexpr double pollInterval = 0.5;
    static constexpr double pollTolerance = 0.25;
    static constexpr double pruneInterval = 60;
    static constexpr double pruneTolerance = 20;
    // The user-defaults key that lets a test build show a window at launch.
    static constexpr QLatin1StringView showAtLaunchKey{"vaviShowAtLaunch"};
    // X11 has no way to keep a window out of screen sharing; the setting is kept for the file.
    static constexpr bool canHideFromScreenSharing = false;

    explicit AppDelegate(Services services, QObject *parent = nullptr);
    ~AppDelegate() override;

    // The start-up order; call once, with the event loop about to run.
    void didFinishLaunching();
    // Another start of the application asked this one to come forward.
    void handleReopen();
    // The event loop is about to end: every pending save is written before this returns, or
    // the flush's patience has passed.
    void willTerminate();
    // Whether the last flush for quitting left the store's thread at work (a keyring that does
    // not answer): the process must then end without waiting for that thread.
    bool leftTheStoreAtWork() const { return m_quitFlush == vavi::FlushOutcome::gaveUpWaiting; }
    // Whether the flush for quitting has run and ended with the store idle: everything the
    // history was handed is written (or has failed), and nothing of it is left to any teardown.
    bool flushedForQuit() const { return m_quitFlush && m_quitFlush != vavi::FlushOutcome::gaveUpWaiting; }

    // The library window once the welcome is finished, else the welcome window.
    void showMainWindow();

    void startPolling();
    enum class Feedback { none, onNewCopy };
    void copyFeedback(const vavi::VaviItems &history, Feedback feedback);
    void applySettings();
    void applyActivationPolicy();
    void applyHotKeys();
    void applyAppearance();

    // State for the views and tests.
    std::optional<kit::LaunchReason> launchReason() const { return m_launchReason; }
    bool isPolling() const { return m_timer.has_value(); }
    const kit::ScheduledWork *pollTimer() const { return m_timer ? &*m_timer : nullptr; }
    const kit::ScheduledWork *pruneTimer() const { return m_pruneTimer ? &*m_pruneTimer : nullptr; }
    // Built on the first activation-policy pass and kept; null before.
    VaviMainMenu *mainMenu() const { return m_mainMenu.get(); }
    ShellWindows::RecorderHooks recorderHooks();

private:
    void startPollTimer();
    void watchEngine();
    void handleShortcut(VaviHotKeys::Which which);

    Services m_services;
    Graph m_graph;
    std::optional<kit::LaunchReason> m_launchReason;
    std::optional<kit::ScheduledWork> m_timer;
    std::optional<kit::ScheduledWork> m_pruneTimer;
    vavi::VaviCopyTick m_copyTick;
    std::optional<vavi::VaviSettings> m_seenSettings;
    std::optional<QMetaObject::Connection> m_historyWatch;
    std::optional<QMetaObject::Connection> m_settingsWatch;
    std::optional<QMetaObject::Connection> m_openWatch;
    // The history is closed or opening, or has just opened: its next publish holds no new copy.
    bool m_historyUnsettled = false;
    std::unique_ptr<VaviMainMenu> m_mainMenu;
    bool m_pollingSetUp = false;
    std::optional<vavi::FlushOutcome> m_quitFlush;
};

} // namespace app
