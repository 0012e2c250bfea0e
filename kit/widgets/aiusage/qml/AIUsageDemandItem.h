#pragma once

#include "kit/widgets/aiusage/engine/AIUsageEngine.h"

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Holds a view's demand on the usage engine: while the item is on screen (visible in a shown
// window) its key is in the engine's demands with the item's `tokens` policy and `asksCodex`;
// off screen it is taken out. The key is made once, the first time the item has an engine, and
// kept for the item's life. `tokens` takes the policy's raw value (0 never, 1 while Claude's
// limits are unknown, 2 always); another number is refused with a warning.
class AIUsageDemandItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AIUsageDemand)
    Q_PROPERTY(kit::AIUsageEngine *engine READ engine WRITE setEngine NOTIFY engineChanged)
    Q_PROPERTY(int tokens READ tokens WRITE setTokens NOTIFY tokensChanged)
    Q_PROPERTY(bool asksCodex READ asksCodex WRITE setAsksCodex NOTIFY asksCodexChanged)
    Q_PROPERTY(QString key READ key NOTIFY keyChanged)
public:
    explicit AIUsageDemandItem(QQuickItem *parent = nullptr);
    ~AIUsageDemandItem() override;

    AIUsageEngine *engine() const { return m_engine; }
    void setEngine(AIUsageEngine *engine);
    int tokens() const { return static_cast<int>(m_demand.tokens); }
    void setTokens(int tokens);
    bool asksCodex() const { return m_demand.asksCodex; }
    void setAsksCodex(bool asksCodex);
    const QString &key() const { return m_key; }

Q_SIGNALS:
    void engineChanged();
    void tokensChanged();
    void asksCodexChanged();
    void keyChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    bool showing() const;
    void follow();
    // Tells the engine the demand as it stands now.
    void tell();

    QPointer<AIUsageEngine> m_engine;
    QMetaObject::Connection m_windowShown;
    QString m_key;
    AIUsageDemand m_demand;
    bool m_onScreen = false;
};

} // namespace kit
