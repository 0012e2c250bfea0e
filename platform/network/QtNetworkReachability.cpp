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

kit::NetworkReachability::Medium mediumOf(QNetworkInformation::TransportMedium medium)
{
    switch (medium) {
    case QNetworkInformation::TransportMedium::WiFi:
        return kit::NetworkReachability::Medium::wifi;
    case QNetworkInformation::TransportMedium::Ethernet:
        return kit::NetworkReachability::Medium::ethernet;
    case QNetworkInformation::TransportMedium::Cellular:
        return kit::NetworkReachability::Medium::cellular;
    default:
        return kit::NetworkReachability::Medium::other;
    }
}

} // namespace

QtNetworkReachability::QtNetworkReachability(QObject *parent) : kit::NetworkReachability(parent)
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    if (QNetworkInformation *information = QNetworkInformation::instance()) {
        connect(information, &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability reachability) {
                    Q_EMIT onlineChanged(reachable(reachability));
                    Q_EMIT pathChanged();
                });
        connect(information, &QNetworkInformation::transportMediumChanged, this, &QtNetworkReachability::pathChanged);
        connect(information, &QNetworkInformation::isMeteredChanged, this, &QtNetworkReachability::pathChanged);
    }
}

bool QtNetworkReachability::isOnline() const
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    return !information || reachable(information->reachability());
}

} // namespace platform

namespace platform {

kit::NetworkReachability::Path QtNetworkReachability::path() const
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    if (!information)
        return {};
    using Reachability = QNetworkInformation::Reachability;
    const Reachability reachability = information->reachability();
    const bool online = reachability == Reachability::Site || reachability == Reachability::Online;
    // Medium and cost are features a backend may lack; asked without them they answer their
    // defaults (unknown, not metered).
    return {.online = online, .medium = mediumOf(information->transportMedium()), .metered = information->isMetered()};
}

} // namespace platform
