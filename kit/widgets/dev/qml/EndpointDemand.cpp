#include "kit/widgets/dev/qml/EndpointDemand.h"

#include "kit/widgets/dev/health/EndpointWatch.h"

namespace kit {

EndpointDemand::EndpointDemand(QQuickItem *parent) : DevDemand(parent) {}

EndpointDemand::~EndpointDemand()
{
    // The base's destructor can no longer reach this class's `tell`, so the key is let go here.
    release();
}

void EndpointDemand::setAddresses(const QStringList &addresses)
{
    if (m_addresses == addresses)
        return;
    m_addresses = addresses;
    Q_EMIT addressesChanged();
    wantsChanged();
}

void EndpointDemand::tell(bool on)
{
    if (auto *watch = qobject_cast<EndpointWatch *>(monitor()))
        watch->watchAddresses(key(), on ? m_addresses : QStringList());
    else if (monitor())
        qWarning("EndpointDemand: %s is no endpoint watch", monitor()->metaObject()->className());
}

} // namespace kit
