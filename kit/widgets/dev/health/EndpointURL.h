#pragma once

#include "kit/foundation/EnumNames.h"
#include "kit/widgets/dev/health/EndpointTransportPolicy.h"

#include <QList>
#include <QString>
#include <QUrl>

#include <expected>
#include <optional>

namespace kit {

// What a user types as a web address to watch, made into one checkable address: trimmed, given a
// scheme when none was typed (http for hosts that look local, https otherwise), refused when it
// cannot or must not be checked, and normalised so that one address has one spelling. Addresses
// are compared and keyed by their absolute string (`text`). Pure functions.
class EndpointURL {
public:
    enum class Problem { notAddress, scheme, plainHTTP, credentials, secret, duplicate, full };

    // The refusal shown to the user, as it stands.
    static QString message(Problem problem);

    static std::expected<QUrl, Problem> parse(const QString &typed,
                                              const EndpointTransportPolicy &policy = EndpointTransportPolicy::current());
    // Whether a text without a scheme names a host on this machine or its network.
    static bool looksLocal(QStringView text);
    // An http or https address with a host.
    static bool isCheckable(const QUrl &url);
    // The address's absolute string, its key everywhere.
    static QString text(const QUrl &url);
    // The short display text: the host (and port), then the path and query unless the path is
    // "/" alone.
    static QString label(const QUrl &url);

    // The stored form of a list: a JSON array of absolute strings, slashes not escaped. Bad
    // stored text gives an empty list; an empty list stores nothing.
    static QList<QUrl> decode(const std::optional<QString> &stored);
    static std::optional<QString> encode(const QList<QUrl> &urls);
};

template <>
struct EnumNames<EndpointURL::Problem> {
    static constexpr std::array<std::string_view, 7> names{"notAddress", "scheme",    "plainHTTP", "credentials",
                                                           "secret",     "duplicate", "full"};
    static constexpr std::array<std::string_view, 7> titles{
        "Type a web address, like example.com/health",
        "Only http and https addresses can be checked",
        "Use https: plain http works only for localhost",
        "Leave out the user name and password",
        "Leave out keys and tokens: the address is saved as it is",
        "That address is on the list already",
        "That’s as many as one widget checks"};
};

} // namespace kit
