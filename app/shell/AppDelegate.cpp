#include "app/shell/AppDelegate.h"

#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"
#include "kit/system/AccessibilityWatcher.h"
#include "kit/house/HouseAppearance.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The settings' appearance and the House preference share their case names.
kit::HouseAppearancePreference preferenceFor(vavi::VaviAppearance appearance)
{
    return kit::enumFromName<kit::HouseAppearancePreference>(kit::enumName(appearance))
        .value_or(kit::HouseAppearancePreference::system);
}

void runHook(const std::function<void()> &hook)
{
    if (hook)
        hook();
}

} // namespace

AppDelegate::AppDelegate(Services services, QObject *parent) : QObject(parent), m_services(std::move(services)) {}

AppDelegate::~AppDelegate()
{
    if (m_historyWatch)
        disconnect(*m_historyWatch);
    if (m_settingsWatch)
        disconnect(*m_settingsWatch);
    if (m_openWatch)
        disconnect(*m_openWatch);
    if (m_graph.hotKeys)
        m_graph.hotKeys->onPress = nullptr;
}

void AppDelegate::didFinishLaunching()
{
    // The launch reason is read before anything can relaunch the application or change the
    // signs it is read from.
    m_launchReason = m_services.launchReason ? m_services.launchReason() : kit::LaunchReason::opened;
    runHook(m_services.offerMove);
    // The shared-documents namespace of a test build is a value main gave every shared document
    // before this runs, so no document can be opened outside it.
    runHook(m_services.windows.removeQuickLookFolder);
    if (m_services.updater)
        m_services.updater->start();
    if (m_services.accessibility)
        m_services.accessibility->start();
    m_graph = m_services.buildGraph();
    Q_ASSERT(m_graph.engine && m_graph.hotKeys);
    m_graph.engine->openHistory();
    applyActivationPolicy();
    startPolling();
    m_graph.hotKeys->onPress = [this](VaviHotKeys::Which which) { handleShortcut(which); };
    applyHotKeys();
    if (m_services.windows.installRecorderHooks)
        m_services.windows.installRecorderHooks(recorderHooks());
    applyAppearance();
    // The copies already in the history never count as new: neither those published now nor
    // those the asynchronous open publishes when it has read them.
    m_copyTick.isNewCopy(m_graph.engine->history());
    m_historyUnsettled = !m_graph.engine->isHistoryOpen() || m_graph.engine->isOpening();
    watchEngine();

    if (kit::isQuiet(*m_launchReason))
        return;
    const bool showAtLaunch =
        m_services.defaults && m_services.defaults->value(QString(showAtLaunchKey)).toBool();
    if (m_services.testTag && !showAtLaunch)
        return;
    showMainWindow();
}

void AppDelegate::watchEngine()
{
    vavi::VaviEngine *engine = m_graph.engine;
    // Each later history reaches the feedback one turn of the event loop after it was
    // published, so a copy sounds after the code that kept it has finished.
    m_historyWatch = connect(engine, &vavi::VaviEngine::historyChanged, this, [this, engine] {
        // A history published while it is closed or still opening, and the first one published
        // once it has opened, hold copies kept before: the tick learns them without feedback.
        const bool settled = !m_historyUnsettled;
        m_historyUnsettled = !engine->isHistoryOpen() || engine->isOpening();
        const Feedback feedback = settled && !m_historyUnsettled ? Feedback::onNewCopy : Feedback::none;
        QMetaObject::invokeMethod(
            this, [this, feedback, history = engine->history()] { copyFeedback(history, feedback); },
            Qt::QueuedConnection);
    });
    m_openWatch = connect(engine, &vavi::VaviEngine::isHistoryOpenChanged, this, [this, engine] {
        if (!engine->isHistoryOpen())
            m_historyUnsettled = true;
    });
    m_seenSettings = engine->settings();
    m_settingsWatch = connect(engine, &vavi::VaviEngine::settingsChanged, this, [this, engine] {
        if (m_seenSettings == engine->settings())
            return;
        m_seenSettings = engine->settings();
        // Applied after whatever changed the settings has returned; applySettings reads them anew.
        QMetaObject::invokeMethod(this, &AppDelegate::applySettings, Qt::QueuedConnection);
    });
}

void AppDelegate::handleReopen()
{
    showMainWindow();
}

void AppDelegate::willTerminate()
{
    if (m_graph.engine)
        m_quitFlush = m_graph.engine->flushSaves();
    runHook(m_services.windows.removeQuickLookFolder);
}

void AppDelegate::showMainWindow()
{
    const bool welcomeFinished = m_graph.engine && m_graph.engine->settings().welcomeFinished;
    runHook(welcomeFinished ? m_services.windows.showLibrary : m_services.windows.showWelcome);
}

void AppDelegate::startPolling()
{
    if (!m_services.activity || !m_services.scheduler || !m_graph.engine)
        return;
    startPollTimer();
    if (!m_pollingSetUp) {
        m_pollingSetUp = true;
        const QPointer<AppDelegate> self(this);
        m_services.activity->onPause([self] {
            if (!self)
                return;
            self->m_timer.reset();
            if (self->m_graph.engine)
                self->m_graph.engine->capture().setFollowsAnnouncements(false);
        });
        m_services.activity->onWake([self] {
            if (!self || self->m_timer || !self->m_graph.engine)
                return;
            // A copy made while polling was stopped is taken at once.
            self->m_graph.engine->capture().setFollowsAnnouncements(true);
            self->m_graph.engine->capture().checkPasteboard();
            self->startPollTimer();
        });
    }
    // The prune runs whatever the pause state and is never stopped.
    m_pruneTimer = m_services.scheduler->every(
        pruneInterval, m_graph.engine, [engine = m_graph.engine] { engine->edits().enforceLimits(); }, pruneTolerance);
}

void AppDelegate::startPollTimer()
{
    m_timer = m_services.activity->every(pollInterval, pollTolerance,
                                         [engine = QPointer<vavi::VaviEngine>(m_graph.engine)] {
                                             if (engine)
                                                 engine->capture().checkPasteboard();
                                         });
}

void AppDelegate::copyFeedback(const vavi::VaviItems &history, Feedback feedback)
{
    // Called for every history, wanted or not, so the detector always knows the last one.
    if (!m_copyTick.isNewCopy(history) || feedback == Feedback::none || !m_graph.engine)
        return;
    const vavi::VaviWindowSettings &window = m_graph.engine->settings().window;
    if (window.soundOnCopy)
        runHook(m_services.playCopySound);
    if (window.hapticOnCopy)
        runHook(m_services.performCopyHaptic);
}

void AppDelegate::applySettings()
{
    applyActivationPolicy();
    applyHotKeys();
    applyAppearance();
    if (m_services.windows.applyScreenSharing && m_graph.engine) {
        m_services.windows.applyScreenSharing(m_graph.engine->settings().hideFromScreenSharing
                                                  ? ShellWindows::Sharing::none
                                                  : ShellWindows::Sharing::readOnly);
    }
}

void AppDelegate::applyActivationPolicy()
{
    if (!m_graph.engine)
        return;
    const ActivationPolicy wanted =
        m_graph.engine->settings().showsInDock ? ActivationPolicy::regular : ActivationPolicy::accessory;
    if (m_services.dock && m_services.dock->policy() != wanted)
        m_services.dock->setPolicy(wanted);
    if (m_mainMenu)
        return;
    const ShellWindows &windows = m_services.windows;
    const QPointer<AppDelegate> self(this);
    VaviMainMenu::Handlers handlers{
        {MenuAction::about,
         [self] {
             if (self && self->m_services.windows.showSettings)
                 self->m_services.windows.showSettings(ShellWindows::SettingsPage::about);
         }},
        {MenuAction::settings,
         [self] {
             if (self && self->m_services.windows.showSettings)
                 self->m_services.windows.showSettings(std::nullopt);
         }},
        {MenuAction::hide, windows.hideAll},
        {MenuAction::quit, m_services.quit},
        {MenuAction::library, windows.showLibrary},
    };
    const bool updates = m_services.updater && m_services.updater->isAvailable();
    if (updates) {
        handlers[MenuAction::checkForUpdates] = [self] {
            if (self)
                self->m_services.updater->checkForUpdates(self->m_services.activate);
        };
    }
    m_mainMenu = std::make_unique<VaviMainMenu>(
        updates ? VaviMainMenu::UpdatesItem::present : VaviMainMenu::UpdatesItem::absent, std::move(handlers));
}

void AppDelegate::applyHotKeys()
{
    if (m_graph.hotKeys && m_graph.engine)
        m_graph.hotKeys->apply(m_graph.engine->settings());
}

void AppDelegate::applyAppearance()
{
    if (!m_services.appearance || !m_graph.engine)
        return;
    const kit::HouseAppearancePreference wanted = preferenceFor(m_graph.engine->settings().window.appearance);
    if (m_services.appearance->preference() != wanted)
        m_services.appearance->setPreference(wanted);
}

ShellWindows::RecorderHooks AppDelegate::recorderHooks()
{
    const QPointer<AppDelegate> self(this);
    return ShellWindows::RecorderHooks{
        .onRecordingStart =
            [self] {
                if (self && self->m_graph.hotKeys)
                    self->m_graph.hotKeys->unregisterAll();
            },
        .onRecordingEnd =
            [self] {
                if (self)
                    self->applyHotKeys();
            },
    };
}

void AppDelegate::handleShortcut(VaviHotKeys::Which which)
{
    m_services.shortcuts.handle(which);
}

} // namespace app
