#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace kit {

// Why a check of a web address got no HTTP answer.
enum class EndpointCheckFailure { timedOut, noHost, refused, lost, insecure, plainHTTP, offline, badResponse, other };

template <>
struct EnumNames<EndpointCheckFailure> {
    static constexpr std::array<std::string_view, 9> names{"timedOut", "noHost",  "refused",     "lost", "insecure",
                                                           "plainHTTP", "offline", "badResponse", "other"};
    // The short texts a widget shows.
    static constexpr std::array<std::string_view, 9> titles{"Timed out",   "Host not found", "Can\u2019t connect",
                                                            "Connection lost", "TLS error", "Needs https",
                                                            "No connection", "Bad response", "No answer"};
};

QString label(EndpointCheckFailure failure);
// Failures that may pass on their own a moment later, which earn one retry.
bool isTransient(EndpointCheckFailure failure);

// The outcome of one check of a web address: the status of the final response and the time to
// its headers, or why there was none.
struct EndpointCheckResult {
    // When the check finished, after its last request.
    Date date;
    std::optional<int> status;
    // Seconds from sending the request to the response headers.
    std::optional<double> latency;
    std::optional<EndpointCheckFailure> failure;

    // A server that asks for credentials or forbids access is answering too.
    bool isUp() const { return status && ((*status >= 200 && *status <= 399) || *status == 401 || *status == 403); }

    friend bool operator==(const EndpointCheckResult &, const EndpointCheckResult &) = default;
};

} // namespace kit
