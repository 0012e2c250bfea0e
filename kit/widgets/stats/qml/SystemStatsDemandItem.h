#pragma once

#include "kit/concurrency/qml/DemandItem.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

Q_MOC_INCLUDE("kit/widgets/stats/SystemStatsSampler.h")

namespace kit {

class SystemStatsSampler;

// Holds a view's demand on the statistics sampler: while the item is on screen (visible in a
// shown window) and `active`, its demand is registered under its own key, "view." and an
// upper-case UUID made once; off screen or inactive the key is removed. A demand moves with the
// item to another sampler. A destroyed item's key is removed on the next turn of the event loop,
// so a view torn down and rebuilt in one turn does not stop and restart the sampler.
class SystemStatsDemandItem : public kit::DemandItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SystemStatsDemand)
    // Bits: 1 CPU, 2 memory, 4 network, 8 GPU, 16 disk.
    Q_PROPERTY(int parts READ parts WRITE setParts NOTIFY demandChanged)
    Q_PROPERTY(double interval READ interval WRITE setInterval NOTIFY demandChanged)
    Q_PROPERTY(bool keepsHistory READ keepsHistory WRITE setKeepsHistory NOTIFY demandChanged)
    Q_PROPERTY(kit::SystemStatsSampler *sampler READ sampler WRITE setSampler NOTIFY samplerChanged)
public:
    explicit SystemStatsDemandItem(QQuickItem *parent = nullptr);
    ~SystemStatsDemandItem() override;

    int parts() const { return m_parts; }
    void setParts(int parts);
    double interval() const { return m_interval; }
    void setInterval(double interval);
    bool keepsHistory() const { return m_keepsHistory; }
    void setKeepsHistory(bool keepsHistory);
    SystemStatsSampler *sampler() const;
    void setSampler(SystemStatsSampler *sampler);

Q_SIGNALS:
    void demandChanged();
    void samplerChanged();

protected:
    bool hasTarget() const override;
    void tell(bool on) override;

private:
    QPointer<SystemStatsSampler> m_sampler;
    int m_parts = 0;
    double m_interval = 1;
    bool m_keepsHistory = false;
};

} // namespace kit
