#pragma once

#include "kit/widgets/menubar/StatusItem.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QObject>

#include <memory>

namespace platform {

class StatusNotifierItemObject;

// The menu-bar item as a StatusNotifierItem: an object at /StatusNotifierItem on a bus name of
// its own, registered with the desktop's org.kde.StatusNotifierWatcher. Showing registers it,
// withdrawing gives up the name, which tells the watcher it is gone. The item's Activate and
// SecondaryActivate are the click, with the screen point where it happened. Without a watcher
// the item is not available; one that appears later is registered with at once. Without a bus
// nothing happens. Main thread only.
class DBusStatusNotifierItem final : public QObject, public kit::StatusItem {
public:
    static constexpr QLatin1StringView watcherService{"org.kde.StatusNotifierWatcher"};
    static constexpr QLatin1StringView watcherPath{"/StatusNotifierWatcher"};
    static constexpr QLatin1StringView itemPath{"/StatusNotifierItem"};
    static constexpr int defaultReplyTimeoutMs = 2000;

    // `id` names the application to the status area.
    DBusStatusNotifierItem(const QDBusConnection &bus, QString id, int replyTimeoutMs = defaultReplyTimeoutMs,
                           QObject *parent = nullptr);
    ~DBusStatusNotifierItem() override;

    bool isAvailable() const override;
    void show(const QImage &icon, const QString &title) override;
    void withdraw() override;
    bool isShown() const override { return m_wanted; }
    void setActivationHandler(ActivationHandler handler) override;

    // The bus name the item is registered under while shown.
    QString serviceName() const { return m_serviceName; }

private:
    void registerWithWatcher();

    QDBusConnection m_bus;
    int m_replyTimeoutMs;
    QString m_serviceName;
    std::unique_ptr<StatusNotifierItemObject> m_object;
    QDBusServiceWatcher m_watcher;
    bool m_wanted = false;
    bool m_objectRegistered = false;
    bool m_available = false;
};

} // namespace platform
