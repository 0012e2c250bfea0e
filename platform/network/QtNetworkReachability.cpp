#include "platform/network/QtNetworkReachability.h"

#include <QNetworkInformation>

namespace platform {

namespace {

bool reachable(QNetworkInformation::Reachability reachability)
{
    // Only a definite "disconnected" counts as offline: a backend that cannot tell must not
    // stop the checks.
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

} // namespace

QtNetworkReachability::QtNetworkReachability(QObject *parent) : kit::NetworkReachability(parent)
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (QNetworkInformation *information = QNetworkInformation::instance()) {
        connect(information, &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) { Q_EMIT onlineChanged(reachable(reachability)); });
    }
}

bool QtNetworkReachability::isOnline() const
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    return !information || reachable(information->reachability());
}

} // namespace platform
