#pragma once

#include "kit/concurrency/qml/DemandItem.h"
#include "kit/widgets/aiusage/engine/AIUsageEngine.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Holds a view's demand on the usage engine: while the item is on screen (visible in a shown
// window) its key is in the engine's demands with the item's `tokens` policy and `asksCodex`;
// off screen it is taken out. The key is made by the engine, the first time the item has one,
// and kept for the item's life. `tokens` takes the policy's raw value (0 never, 1 while Claude's
// limits are unknown, 2 always); another number is refused with a warning.
class AIUsageDemandItem : public kit::DemandItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AIUsageDemand)
    Q_PROPERTY(kit::AIUsageEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(int tokens READ tokens WRITE setTokens NOTIFY tokensChanged)
    Q_PROPERTY(bool asksCodex READ asksCodex WRITE setAsksCodex NOTIFY asksCodexChanged)
public:
    explicit AIUsageDemandItem(QQuickItem *parent = nullptr);
    ~AIUsageDemandItem() override;

    AIUsageEngine *engine() const { return m_engine; }
    void setEngine(AIUsageEngine *engine);
    int tokens() const { return static_cast<int>(m_demand.tokens); }
    void setTokens(int tokens);
    bool asksCodex() const { return m_demand.asksCodex; }
    void setAsksCodex(bool asksCodex);

Q_SIGNALS:
    void engineChanged();
    void tokensChanged();
    void asksCodexChanged();

protected:
    bool hasTarget() const override { return m_engine; }
    void tell(bool on) override;

private:
    QPointer<AIUsageEngine> m_engine;
    AIUsageDemand m_demand;
};

} // namespace kit
