#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("kit/widgets/stats/SystemStatsSampler.h")

namespace kit {

class SystemStatsSampler;

// Holds a view's demand on the statistics sampler: while the item is on screen (visible in a
// shown window) and `active`, its demand is registered under its own key, "view." and an
// upper-case UUID made once; off screen or inactive the key is removed. A destroyed item's key
// is removed on the next turn of the event loop, so a view torn down and rebuilt in one turn
// does not stop and restart the sampler.
class SystemStatsDemandItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SystemStatsDemand)
    // Bits: 1 CPU, 2 memory, 4 network, 8 GPU, 16 disk.
    Q_PROPERTY(int parts READ parts WRITE setParts NOTIFY demandChanged)
    Q_PROPERTY(double interval READ interval WRITE setInterval NOTIFY demandChanged)
    Q_PROPERTY(bool keepsHistory READ keepsHistory WRITE setKeepsHistory NOTIFY demandChanged)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    Q_PROPERTY(kit::SystemStatsSampler *sampler READ sampler WRITE setSampler NOTIFY samplerChanged)
    Q_PROPERTY(QString key READ key CONSTANT)
public:
    explicit SystemStatsDemandItem(QQuickItem *parent = nullptr);
    ~SystemStatsDemandItem() override;

    int parts() const { return m_parts; }
    void setParts(int parts);
    double interval() const { return m_interval; }
    void setInterval(double interval);
    bool keepsHistory() const { return m_keepsHistory; }
    void setKeepsHistory(bool keepsHistory);
    bool active() const { return m_active; }
    void setActive(bool active);
    SystemStatsSampler *sampler() const;
    void setSampler(SystemStatsSampler *sampler);
    const QString &key() const { return m_key; }

Q_SIGNALS:
    void demandChanged();
    void activeChanged();
    void samplerChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void follow();

    QPointer<SystemStatsSampler> m_sampler;
    // The sampler the key was last registered in or removed from.
    QPointer<SystemStatsSampler> m_registeredIn;
    QMetaObject::Connection m_windowShown;
    QString m_key;
    int m_parts = 0;
    double m_interval = 1;
    bool m_keepsHistory = false;
    bool m_active = true;
};

} // namespace kit
