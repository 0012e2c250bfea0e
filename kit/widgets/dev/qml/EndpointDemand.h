#pragma once

#include "kit/widgets/dev/qml/DevDemand.h"

namespace kit {

// Holds a view's addresses on the endpoint watch while the view is on screen: the watch checks
// them under the view's key, and forgets the key's list when the view goes. A changed list is
// handed over under the same key at once. `monitor` is the watch.
class EndpointDemand : public kit::DevDemand {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList addresses READ addresses WRITE setAddresses NOTIFY addressesChanged)
public:
    explicit EndpointDemand(QQuickItem *parent = nullptr);
    ~EndpointDemand() override;

    const QStringList &addresses() const { return m_addresses; }
    void setAddresses(const QStringList &addresses);

Q_SIGNALS:
    void addressesChanged();

protected:
    void tell(bool on) override;

private:
    QStringList m_addresses;
};

} // namespace kit
