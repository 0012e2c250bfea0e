#pragma once

#include "kit/concurrency/DemandTarget.h"
#include "kit/foundation/AppLauncher.h"
#include "kit/foundation/Date.h"
#include "kit/widgets/dev/ContainerEngineScan.h"
#include "kit/widgets/dev/EngineContainerAction.h"
#include "kit/widgets/dev/EngineContainerFailure.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace kit {

class Clock;
class DevPoller;
class PellmarActivity;
class Scheduler;

// The container widget's data source: whether an engine is installed, stopped or running, its
// containers, its desktop application, and start, stop and restart of one container. It looks
// only while a view demands it (every 30 s, every 3 s while the application it opened starts).
// Scans and actions run off the UI thread; each scan carries a generation, so a late scan never
// overwrites a newer one, and what did not change is not published again. The host makes one
// and hands it to the views. UI thread only.
class ContainerEngineMonitor final : public QObject, public DemandTarget {
    Q_OBJECT
    Q_INTERFACES(kit::DemandTarget)
    Q_PROPERTY(Engine engine READ engine NOTIFY engineChanged)
    Q_PROPERTY(QVariantList containers READ containerItems NOTIFY containersChanged)
    Q_PROPERTY(QVariantMap actions READ actionItems NOTIFY actionsChanged)
    Q_PROPERTY(QVariantMap failures READ failureItems NOTIFY failuresChanged)
    Q_PROPERTY(bool starting READ isStarting NOTIFY startingChanged)
    Q_PROPERTY(QString appName READ appName NOTIFY appChanged)
    // Demo mode only begins and ends with a new engine state, so that signal covers it.
    Q_PROPERTY(bool isDemo READ isDemo NOTIFY engineChanged)
public:
    enum class Engine { unknown, notInstalled, stopped, running };
    Q_ENUM(Engine)

    using Generation = qint64;

    // How the monitor reaches the engine; the command-line one by default, scripted in tests.
    // Both answer on the context's thread through `done`, never for a dead context.
    struct Backend {
        std::function<void(QObject *context, std::function<void(ContainerEngineScan)> done)> scan;
        std::function<void(QObject *context, EngineContainerAction action, QString id, QString cli,
                           std::function<void(std::optional<QString>)> done)>
            perform;
    };
    static Backend commandLine();

    static constexpr double interval = 30;
    static constexpr double startRhythm = 3;
    static constexpr double startWindow = 120;
    static constexpr double failureTime = 8;
    static constexpr double demoActionTime = 1.2;

    // The collaborators must outlive the monitor.
    ContainerEngineMonitor(Backend backend, AppLauncher &launcher, PellmarActivity &activity, Scheduler &scheduler,
                           const Clock &clock, QObject *parent = nullptr);
    ~ContainerEngineMonitor() override;

    Engine engine() const { return m_engine; }
    const QList<EngineContainer> &containers() const { return m_containers; }
    QList<EngineContainer> running() const;
    const QHash<QString, EngineContainerAction> &actions() const { return m_actions; }
    const QHash<QString, EngineContainerFailure> &failures() const { return m_failures; }
    bool isStarting() const { return m_starting; }
    const std::optional<AppLauncher::Application> &app() const { return m_app; }
    bool isDemo() const { return m_isDemo; }
    std::optional<QString> cli() const { return m_cli; }
    Generation asked() const { return m_asked; }
    Generation shown() const { return m_shown; }
    Generation asking() const { return m_asking; }
    // The poller's interval now: 30 s, or 3 s while the application starts.
    double pollInterval() const;

    // For views: each container as a map of its fields and what a row needs of it; the marks
    // and failures by container id (the action's name; the failure's `shortText` and `full`);
    // the application's name, empty when none is known.
    QVariantList containerItems() const;
    QVariantMap actionItems() const;
    QVariantMap failureItems() const;
    QString appName() const { return m_app ? m_app->name : QString(); }

    void demand(const QString &key, bool active) override;
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void startEngine();
    Q_INVOKABLE void openApp();
    // Demo mode with these containers and this state; none leaves it.
    void demo(const std::optional<QList<EngineContainer>> &containers, Engine engine);
    void perform(EngineContainerAction action, const EngineContainer &container);
    // The action by its name ("start", "stop", "restart") on the listed container of that id;
    // anything else does nothing.
    Q_INVOKABLE void perform(const QString &action, const QString &id);

Q_SIGNALS:
    void engineChanged();
    void containersChanged();
    void actionsChanged();
    void failuresChanged();
    void startingChanged();
    void appChanged();

private:
    DevPoller &poller();
    void ask();
    void apply(const ContainerEngineScan &scan, Generation generation);
    void note(const std::optional<QString> &cli, ContainerEngineKind kind);
    void show(Engine engine, const QList<EngineContainer> &containers);
    void setApp(const std::optional<AppLauncher::Application> &app);
    void setStarting(bool starting);
    void finish(const QString &id, const std::optional<QString> &error);
    void fail(const QString &id, const EngineContainerFailure &failure);
    void finishDemo(EngineContainerAction action, const EngineContainer &container);
    std::optional<AppLauncher::Application> engineApp() const;

    Backend m_backend;
    AppLauncher &m_launcher;
    PellmarActivity &m_activity;
    Scheduler &m_scheduler;
    const Clock &m_clock;

    Engine m_engine = Engine::unknown;
    QList<EngineContainer> m_containers;
    QHash<QString, EngineContainerAction> m_actions;
    QHash<QString, EngineContainerFailure> m_failures;
    bool m_starting = false;
    std::optional<AppLauncher::Application> m_app;
    bool m_isDemo = false;
    std::optional<QString> m_cli;
    std::optional<ContainerEngineKind> m_kind;
    Generation m_asked = 0;
    Generation m_shown = 0;
    Generation m_asking = 0;
    Date m_startedAt{-1e12};
    QHash<QString, Generation> m_settling;
    QHash<QString, Date> m_failureTimes;
    std::unique_ptr<DevPoller> m_poller;
};

} // namespace kit
