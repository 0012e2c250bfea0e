/*
 * Decides which hosts may be reached over plain http, from a JSON settings object. The constructor
 * reduces the settings to two flags and a table of excepted domains, and allowsPlainHTTP() holds a
 * host against them, with literalOf() telling numeric addresses from names. current() loads the
 * bundle's settings on first use and shares that one policy.
 */
#include "kit/widgets/dev/health/EndpointTransportPolicy.h"

#include "kit/json/Json.h"
#include "kit/system/BundleInfo.h"

#include <QFile>
#include <QJsonDocument>

#include <arpa/inet.h>

#include <array>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Only a JSON true counts: a missing key, the number 1 or the text "true" all give false.
bool flag(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && value.toBool();
}

// The address a text spells, when it is an IPv4 address in dotted-quad form or an IPv6 address.
// The system's parser takes no short forms ("127.1") and no zone suffixes.
struct Literal {
    bool isIPv4 = false;
    bool isIPv6 = false;
    bool isLoopback = false;
};

Literal literalOf(const QString &host)
{
    const QByteArray text = host.toLatin1();
    Literal literal;
    // toLatin1() replaces characters it cannot hold, so a text that does not survive the round
    // trip is no address.
    if (host.isEmpty() || QString::fromLatin1(text) != host)
        return literal;
    std::array<unsigned char, 16> bytes{};
    if (inet_pton(AF_INET, text.constData(), bytes.data()) == 1) {
        literal.isIPv4 = true;
        // The whole 127 block is loopback, so the first byte decides.
        literal.isLoopback = bytes[0] == 127;
    } else if (inet_pton(AF_INET6, text.constData(), bytes.data()) == 1) {
        static constexpr std::array<unsigned char, 16> loopback{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
        literal.isIPv6 = true;
        literal.isLoopback = bytes == loopback;
    }
    return literal;
}

} // namespace

EndpointTransportPolicy::EndpointTransportPolicy(const QJsonObject &settings)
{
    allowsLocal = flag(settings, "NSAllowsLocalNetworking"_L1);
    // The presence of a narrower key overrides arbitrary loads, whatever that key's value.
    allowsAny = flag(settings, "NSAllowsArbitraryLoads"_L1) && !settings.contains("NSAllowsLocalNetworking"_L1)
        && !settings.contains("NSAllowsArbitraryLoadsInWebContent"_L1)
        && !settings.contains("NSAllowsArbitraryLoadsForMedia"_L1);
    // A missing or mistyped value becomes an empty object, which means no exceptions.
    const QJsonObject domains = settings.value("NSExceptionDomains"_L1).toObject();
    for (auto it = domains.begin(); it != domains.end(); ++it) {
        const QJsonObject domain = it.value().toObject();
        // Keys are lowercased to match the lowercased host in allowsPlainHTTP(); the stored value
        // says whether subdomains are covered.
        if (flag(domain, "NSExceptionAllowsInsecureHTTPLoads"_L1))
            exceptions.insert(it.key().toLower(), flag(domain, "NSIncludesSubdomains"_L1));
    }
}

EndpointTransportPolicy EndpointTransportPolicy::fromBundleJson(const QByteArray &json)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(json);
    return EndpointTransportPolicy(document.object().value("NSAppTransportSecurity"_L1).toObject());
}

const EndpointTransportPolicy &EndpointTransportPolicy::current()
{
    // A function-local static is built once, even when threads ask at the same time.
    static const EndpointTransportPolicy policy = [] {
        QFile file(BundleInfo::resourcePath);
        return file.open(QIODevice::ReadOnly) ? fromBundleJson(file.readAll()) : EndpointTransportPolicy();
    }();
    return policy;
}

bool EndpointTransportPolicy::allowsPlainHTTP(const QString &host) const
{
    // Brackets around an IPv6 host are stripped because inet_pton does not take them: [::1]
    // becomes ::1.
    QStringView trimmed(host);
    while (trimmed.startsWith(u'[') || trimmed.startsWith(u']'))
        trimmed = trimmed.sliced(1);
    while (trimmed.endsWith(u'[') || trimmed.endsWith(u']'))
        trimmed.chop(1);
    const QString name = trimmed.toString().toLower();
    const Literal literal = literalOf(name);
    // The machine itself is allowed whatever the settings say.
    if (name == "localhost"_L1 || literal.isLoopback || allowsAny)
        return true;
    for (auto it = exceptions.begin(); it != exceptions.end(); ++it) {
        // The added dot keeps the match to whole labels: an exception for example.org with
        // subdomains covers api.example.org but not myexample.org.
        if (name == it.key() || (it.value() && name.endsWith(u'.' + it.key())))
            return true;
    }
    if (!allowsLocal)
        return false;
    // Local here means a name without dots, a .local name or any numeric address, public ones
    // included. IPv4 needs its own test because its dots fail the first one.
    return !name.contains(u'.') || name.endsWith(".local"_L1) || literal.isIPv4 || literal.isIPv6;
}

} // namespace kit
