#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

namespace app {

// One instance per session: two would each keep a history and overwrite each other's file. The
// first start owns a name on the session bus and answers "Reopen" there; a later start asks it
// to come forward and ends. Without a session bus the application runs alone, unguarded.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "app.orlanthe.vavi.Application")
    // How often this instance was asked to come forward; read over the bus by the session tests.
    Q_PROPERTY(int Reopens READ reopens SCRIPTABLE true)

public:
    static constexpr QLatin1StringView objectPath{"/app/orlanthe/vavi"};
    static constexpr QLatin1StringView interfaceName{"app.orlanthe.vavi.Application"};
    // How long a later start waits for the running instance to answer.
    static constexpr int reopenTimeoutMs = 5000;

    enum class Role {
        // This process owns the name.
        first,
        // Another process owns it.
        second,
        // There is no session bus (or it refused us): run unguarded.
        alone,
    };

    SingleInstance(QDBusConnection bus, QString busName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Tries to own the name; a process that does not become `first` owns nothing.
    Role claim();
    // A later start: asks the running instance to come forward. The exit code for the later
    // start: 0 when it answered, 1 when it did not within the timeout.
    static int askToReopen(QDBusConnection bus, const QString &busName, int timeoutMs = reopenTimeoutMs);

    // Called on the main thread for each reopen.
    std::function<void()> onReopen;
    int reopens() const { return m_reopens; }

public Q_SLOTS:
    Q_SCRIPTABLE void Reopen();

private:
    QDBusConnection m_bus;
    QString m_busName;
    bool m_ownsName = false;
    bool m_registered = false;
    int m_reopens = 0;
};

} // namespace app
