/*
 * Turns demand from views into engine scans and their answers into published state. The poller
 * calls refresh, which asks the backend for a scan; the answer reaches apply, which records the
 * tool and the application, publishes engine and containers, and clears settled action marks. An
 * action is marked in m_actions, runs through the backend and ends in finish, which asks for a
 * fresh scan that later removes the mark. Three counters tie these paths together: m_asked numbers
 * the scans, m_shown is the newest one applied, m_asking counts those under way. Demo mode shows
 * given containers and drops scan answers.
 */
#include "kit/widgets/dev/ContainerEngineMonitor.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/Clock.h"
#include "kit/concurrency/BackgroundRun.h"
#include "kit/widgets/dev/ContainerEngine.h"
#include "kit/process/DevPoller.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The engine applications by desktop id, first installed wins. OrbStack has no Linux
// application, so every kind of engine looks for Docker Desktop.
const AppLauncher::Application dockerDesktop{u"Docker Desktop"_s, u"docker-desktop"_s};

} // namespace

ContainerEngineMonitor::Backend ContainerEngineMonitor::commandLine()
{
    return Backend{
        .scan =
            [](QObject *context, std::function<void(ContainerEngineScan)> done) {
                runInBackground<ContainerEngineScan>(context, [] { return ContainerEngine::scanWithCLI(); }, std::move(done));
            },
        .perform =
            [](QObject *context, EngineContainerAction action, QString id, QString cli,
               std::function<void(std::optional<QString>)> done) {
                // The action, id and path are captured by value because the work runs on another
                // thread, possibly after the caller's own strings are gone.
                runInBackground<std::optional<QString>>(
                    context, [action, id, cli] { return ContainerEngine::perform(action, id, cli); }, std::move(done));
            },
    };
}

// Starts nothing: no poller exists and no scan runs until a view demands one, so the engine stays
// unknown at first.
ContainerEngineMonitor::ContainerEngineMonitor(Backend backend, AppLauncher &launcher, PellmarActivity &activity,
                                               Scheduler &scheduler, const Clock &clock, QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_launcher(launcher), m_activity(activity), m_scheduler(scheduler),
      m_clock(clock)
{
}

// Defined here, where DevPoller is a complete type; the header only forward-declares it, and the
// unique_ptr needs the full type to delete it.
ContainerEngineMonitor::~ContainerEngineMonitor() = default;

QList<EngineContainer> ContainerEngineMonitor::running() const
{
    QList<EngineContainer> up;
    for (const EngineContainer &container : m_containers) {
        if (container.state == EngineContainer::State::running)
            up.append(container);
    }
    return up;
}

QVariantList ContainerEngineMonitor::containerItems() const
{
    QVariantList items;
    items.reserve(m_containers.size());
    for (const EngineContainer &container : m_containers) {
        QVariantList ports;
        for (const ContainerPortMapping &port : container.ports) {
            // A port without a web address gets an empty URL, so every port map has both keys and
            // a view can test the value instead of the key's presence.
            ports.append(QVariantMap{{u"address"_s, port.address()},
                                     {u"url"_s, port.webURL().value_or(QUrl())}});
        }
        items.append(QVariantMap{
            {u"id"_s, container.id},
            {u"name"_s, container.name},
            {u"image"_s, container.image},
            {u"shortImage"_s, container.shortImage()},
            {u"state"_s, enumName(container.state)},
            {u"status"_s, container.status},
            {u"ports"_s, ports},
            {u"project"_s, container.project.value_or(QString())},
            {u"isUp"_s, container.isUp()},
            {u"canStart"_s, container.canStart()},
            {u"needsAttention"_s, container.needsAttention()},
        });
    }
    return items;
}

QVariantMap ContainerEngineMonitor::actionItems() const
{
    QVariantMap items;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        items.insert(it.key(), enumName(it.value()));
    return items;
}

QVariantMap ContainerEngineMonitor::failureItems() const
{
    QVariantMap items;
    for (auto it = m_failures.cbegin(); it != m_failures.cend(); ++it)
        items.insert(it.key(), QVariantMap{{u"shortText"_s, it->shortText}, {u"full"_s, it->full}});
    return items;
}

// Being const, it cannot make the poller; before the first use it reports the slow rhythm the
// poller would start with.
double ContainerEngineMonitor::pollInterval() const
{
    return m_poller ? m_poller->interval() : interval;
}

DevPoller &ContainerEngineMonitor::poller()
{
    if (!m_poller) {
        m_poller = std::make_unique<DevPoller>(interval, [this] { refresh(); }, m_activity, m_clock);
    }
    return *m_poller;
}

void ContainerEngineMonitor::demand(const QString &key, bool active)
{
    poller().demand(key, active);
}

void ContainerEngineMonitor::refresh()
{
    // A slow tool must not pile up scans at the poll rhythm.
    if (m_asking != 0 || m_isDemo)
        return;
    ask();
}

// Starts a scan even while another is under way, unlike refresh. finish relies on this, since a
// scan already running may have read the list before the action ended.
void ContainerEngineMonitor::ask()
{
    const Generation generation = ++m_asked;
    ++m_asking;
    m_backend.scan(this, [this, generation](ContainerEngineScan scan) { apply(scan, generation); });
}

void ContainerEngineMonitor::apply(const ContainerEngineScan &scan, Generation generation)
{
    // Counted down before the early return below: a dropped answer has ended too, and a count
    // stuck above zero would make refresh skip every later poll.
    --m_asking;
    // With scans 5 and 6 under way, 6 may answer first and set m_shown to 6; the answer of 5 then
    // fails this test and cannot bring back the older list.
    if (m_shown >= generation || m_isDemo)
        return;
    m_shown = generation;
    switch (scan.outcome) {
    case ContainerEngineScan::Outcome::stopped:
        note(scan.cli, scan.kind);
        show(Engine::stopped, {});
        break;
    case ContainerEngineScan::Outcome::running:
        note(scan.cli, scan.kind);
        show(Engine::running, ContainerEngine::sorted(scan.containers));
        break;
    case ContainerEngineScan::Outcome::notInstalled:
        // Must come before the line that reads m_app, because note may find the application only
        // now.
        note(std::nullopt, ContainerEngineKind::other);
        // An engine application without its tool on the search path still counts as installed.
        show(m_app ? Engine::stopped : Engine::notInstalled, {});
        break;
    case ContainerEngineScan::Outcome::noAnswer:
        // A timeout says nothing about the engine, so the last known state and list stay. Only a
        // first look that times out needs some state to show, and takes stopped.
        if (m_engine == Engine::unknown)
            show(Engine::stopped, {});
        break;
    }

    bool settled = false;
    for (auto it = m_settling.begin(); it != m_settling.end();) {
        // A mark goes once the scan asked for at its action's end, or a newer one, has been
        // applied. A mark waiting for 6 survives scan 5 and is cleared by 6 or 7. A scan without
        // an answer clears it as well, so a container does not stay locked.
        if (it.value() <= generation) {
            settled = m_actions.remove(it.key()) || settled;
            it = m_settling.erase(it);
        } else {
            ++it;
        }
    }
    if (settled)
        Q_EMIT actionsChanged();

    // The wait for a launched engine is checked only when a scan is applied. It ends when the
    // engine runs, or when more than 120 s have passed: a scan at exactly 120 s keeps waiting, one
    // at 123 s gives up. Either way polling returns from 3 s to 30 s.
    if (m_starting && (m_engine == Engine::running || m_clock.now().secondsSince(m_startedAt) > startWindow)) {
        setStarting(false);
        poller().setInterval(interval);
    }
}

// Keeps the tool's path for later actions; perform runs nothing without it.
void ContainerEngineMonitor::note(const std::optional<QString> &cli, ContainerEngineKind kind)
{
    m_cli = cli;
    // The application is looked up again when the kind changes or while none is known, so one
    // installed later is found by a following scan without a lookup at each poll.
    if (m_kind == kind && m_app)
        return;
    m_kind = kind;
    setApp(engineApp());
}

std::optional<AppLauncher::Application> ContainerEngineMonitor::engineApp() const
{
    return m_launcher.application(dockerDesktop.desktopId);
}

// Signals only what differs. The state is published before the list, so a handler of engineChanged
// still reads the former containers.
void ContainerEngineMonitor::show(Engine engine, const QList<EngineContainer> &containers)
{
    if (m_engine != engine) {
        m_engine = engine;
        Q_EMIT engineChanged();
    }
    if (m_containers != containers) {
        m_containers = containers;
        Q_EMIT containersChanged();
    }
}

void ContainerEngineMonitor::setApp(const std::optional<AppLauncher::Application> &app)
{
    if (m_app == app)
        return;
    m_app = app;
    Q_EMIT appChanged();
}

void ContainerEngineMonitor::setStarting(bool starting)
{
    if (m_starting == starting)
        return;
    m_starting = starting;
    Q_EMIT startingChanged();
}

// Needs a known application. It only launches and speeds up polling; the state itself changes when
// a scan finds the engine running, and apply then ends the wait.
void ContainerEngineMonitor::startEngine()
{
    if (!m_app)
        return;
    m_launcher.launch(m_app->desktopId, AppLauncher::Activation::inBackground);
    m_startedAt = m_clock.now();
    setStarting(true);
    poller().setInterval(startRhythm);
}

void ContainerEngineMonitor::openApp()
{
    if (m_app)
        m_launcher.launch(m_app->desktopId, AppLauncher::Activation::toFront);
}

// Replaces the whole published state at once and signals each part without comparing. Marks and
// failures are cleared because they belong to the containers shown before.
void ContainerEngineMonitor::demo(const std::optional<QList<EngineContainer>> &containers, Engine engine)
{
    // Set first, so that handlers of the signals below already see the new mode, and refresh and
    // apply ignore real scans while the demo lasts.
    m_isDemo = containers.has_value();
    m_actions.clear();
    Q_EMIT actionsChanged();
    m_failures.clear();
    Q_EMIT failuresChanged();
    m_containers = containers ? ContainerEngine::sorted(*containers) : QList<EngineContainer>{};
    Q_EMIT containersChanged();
    m_engine = containers ? engine : Engine::unknown;
    Q_EMIT engineChanged();
    m_app = containers ? std::optional(dockerDesktop) : std::nullopt;
    Q_EMIT appChanged();
    // Leaving the demo resets the state to unknown, so a view that is still looking gets a scan
    // now rather than up to 30 s later. A scan already under way will fill the state itself.
    if (!containers && poller().isDemanded() && m_asking == 0 && !m_isDemo)
        ask();
}

void ContainerEngineMonitor::perform(EngineContainerAction action, const EngineContainer &container)
{
    // The mark doubles as a lock: a second action on the same container is ignored until the first
    // has settled.
    if (m_actions.contains(container.id))
        return;
    m_actions.insert(container.id, action);
    // The time in m_failureTimes stays behind; its timer removes it later and, finding no failure,
    // signals nothing.
    if (m_failures.remove(container.id))
        Q_EMIT failuresChanged();
    if (m_isDemo) {
        Q_EMIT actionsChanged();
        m_scheduler.after(demoActionTime, this, [this, action, container] { finishDemo(action, container); }).detach();
        return;
    }
    if (!m_cli) {
        // No tool known from the last scan: nothing can run, and nothing is shown.
        m_actions.remove(container.id);
        return;
    }
    Q_EMIT actionsChanged();
    // A copy, because the reference may point into m_containers, which a scan can replace before
    // the action answers.
    const QString id = container.id;
    m_backend.perform(this, action, id, *m_cli, [this, id](std::optional<QString> error) { finish(id, error); });
}

void ContainerEngineMonitor::perform(const QString &action, const QString &id)
{
    const std::optional<EngineContainerAction> known = enumFromName<EngineContainerAction>(action);
    // Takes the record from the list shown now, so an id that a view still holds for a vanished
    // container does nothing.
    const auto listed = std::find_if(m_containers.cbegin(), m_containers.cend(),
                                     [&](const EngineContainer &container) { return container.id == id; });
    if (known && listed != m_containers.cend())
        perform(*known, *listed);
}

void ContainerEngineMonitor::finish(const QString &id, const std::optional<QString> &error)
{
    if (error)
        fail(id, EngineContainerFailure::fromErrorText(*error));
    // The mark stays until a list read after the action's end is shown, so the container never
    // shows its old state once the mark is gone.
    ask();
    // Recorded after ask, which has just raised m_asked: the mark waits for exactly that scan, not
    // for one begun before the action ended.
    m_settling.insert(id, m_asked);
}

// Shows a failure for 8 s. The stamp tells failures of one container apart: with one at 0 s and
// another at 5 s, the timer at 8 s finds the newer stamp and leaves it, and the timer at 13 s
// removes it.
void ContainerEngineMonitor::fail(const QString &id, const EngineContainerFailure &failure)
{
    const Date stamp = m_clock.now();
    m_failures.insert(id, failure);
    m_failureTimes.insert(id, stamp);
    Q_EMIT failuresChanged();
    m_scheduler
        .after(failureTime, this,
               [this, id, stamp] {
                   // A newer failure of the same container keeps its own time.
                   const auto recorded = m_failureTimes.constFind(id);
                   if (recorded == m_failureTimes.cend() || *recorded != stamp)
                       return;
                   m_failureTimes.remove(id);
                   if (m_failures.remove(id))
                       Q_EMIT failuresChanged();
               })
        .detach();
}

void ContainerEngineMonitor::finishDemo(EngineContainerAction action, const EngineContainer &container)
{
    // The demo may have ended during the delay; demo has then cleared the marks, and the list
    // holds no demo containers.
    if (!m_isDemo)
        return;
    EngineContainer changed = container;
    // Start and restart both end as running; only stop differs.
    if (action == EngineContainerAction::stop) {
        changed.state = EngineContainer::State::exited;
        changed.status = u"Exited (0) Less than a second ago"_s;
    } else {
        changed.state = EngineContainer::State::running;
        changed.status = u"Up Less than a second"_s;
    }
    QList<EngineContainer> list = m_containers;
    for (EngineContainer &each : list) {
        if (each.id == container.id)
            each = changed;
    }
    // Sorted again because the changed state can move the container in the listing order.
    m_containers = ContainerEngine::sorted(std::move(list));
    Q_EMIT containersChanged();
    m_actions.remove(container.id);
    Q_EMIT actionsChanged();
}

} // namespace kit
