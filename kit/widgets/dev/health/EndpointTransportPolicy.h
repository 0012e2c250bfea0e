#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QMap>
#include <QString>

namespace kit {

// Which hosts an address check may reach over plain http. The application's transport-security
// settings (the "NSAppTransportSecurity" member of its bundle information) relax the rule that
// every check goes over https; this keeps the three facts that matter and answers for one host.
// Localhost and loopback literals are always allowed, whatever the settings say.
struct EndpointTransportPolicy {
    // "NSAllowsLocalNetworking" is true.
    bool allowsLocal = false;
    // "NSAllowsArbitraryLoads" is true and none of the keys that override it is present.
    bool allowsAny = false;
    // Exception domains that permit insecure loads, lower-cased, with whether subdomains count.
    QMap<QString, bool> exceptions;

    EndpointTransportPolicy() = default;
    explicit EndpointTransportPolicy(const QJsonObject &settings);

    // The policy of a bundle information document; no member (or no document) is the empty one.
    static EndpointTransportPolicy fromBundleJson(const QByteArray &json);
    // The policy compiled into this program, read once on first use.
    static const EndpointTransportPolicy &current();

    // `host` is an address's host, in any case, possibly in brackets.
    bool allowsPlainHTTP(const QString &host) const;

    friend bool operator==(const EndpointTransportPolicy &, const EndpointTransportPolicy &) = default;
};

} // namespace kit
