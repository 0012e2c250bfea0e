#pragma once

#include "kit/widgets/dev/health/EndpointCheckResult.h"

#include <QObject>
#include <QUrl>

#include <functional>

namespace kit {

// What the endpoint watch asks of whoever talks to servers: one check of one address. The
// prober does it over the network; tests answer by hand.
class EndpointChecker {
public:
    struct Outcome {
        EndpointCheckResult result;
        // Whether the next check of this address should start with GET.
        bool useGET = false;
    };
    using Done = std::function<void(const Outcome &)>;

    virtual ~EndpointChecker() = default;

    // Checks `url` with HEAD, or GET when `useGET`; `retry` lets a transient failure earn one
    // more probe 2 s later. `done` runs once on the caller's thread, unless `context` is gone.
    virtual void check(const QUrl &url, bool useGET, bool retry, QObject *context, Done done) = 0;
};

} // namespace kit
