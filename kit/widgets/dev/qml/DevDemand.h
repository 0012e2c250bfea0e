#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Holds a view's demand on a developer monitor: while the item is on screen (visible in a shown
// window) and `active`, its key is in the monitor's demands; off screen it is taken out. The key,
// "view." and an upper-case UUID, is made once and kept for the item's life. A monitor that
// reads folders (the repositories) is handed `folders` with the key; every other monitor takes
// `demand(key, active)`.
class DevDemand : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *monitor READ monitor WRITE setMonitor NOTIFY monitorChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(QStringList folders READ folders WRITE setFolders NOTIFY foldersChanged)
    Q_PROPERTY(QString key READ key CONSTANT)
public:
    explicit DevDemand(QQuickItem *parent = nullptr);
    ~DevDemand() override;

    QObject *monitor() const { return m_monitor; }
    void setMonitor(QObject *monitor);
    bool active() const { return m_active; }
    void setActive(bool active);
    const QStringList &folders() const { return m_folders; }
    void setFolders(const QStringList &folders);
    const QString &key() const { return m_key; }
    // Whether the key is in the monitor's demands now.
    bool holds() const { return m_holding; }

Q_SIGNALS:
    void monitorChanged();
    void activeChanged();
    void foldersChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    // Hands the monitor the key's demand (`on`) or takes it back. A demand that carries more
    // than the key tells its monitor itself.
    virtual void tell(QObject *monitor, bool on) const;
    // Takes the key's demand back now. A derived demand calls it in its destructor, while its
    // own `tell` can still be reached.
    void release();

private:
    bool showing() const;
    void follow();

    QPointer<QObject> m_monitor;
    QMetaObject::Connection m_windowShown;
    QString m_key;
    QStringList m_folders;
    bool m_active = true;
    bool m_holding = false;
};

} // namespace kit
