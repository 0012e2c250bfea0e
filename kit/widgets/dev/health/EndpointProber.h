#pragma once

#include "kit/widgets/dev/health/EndpointChecker.h"
#include "kit/widgets/dev/health/EndpointTransportPolicy.h"

#include <QNetworkReply>
#include <QObject>

#include <optional>

namespace kit {

class Clock;
class Scheduler;

// Asks web addresses whether they answer, and how fast. Each probe sends one HEAD or GET through
// a network manager of its own that keeps and sends no cookies, uses no cache, answers no
// authentication request (no credentials ever leave) and verifies TLS by Qt's defaults. It
// stops at the response headers: the reply is aborted as soon as they arrive, so no body is
// read. Redirects are followed one hop at a time, at most five, each hop checked like the typed
// address (http or https only, plain http only where the transport policy allows it). Main
// thread only; the network work itself is asynchronous.
class EndpointProber final : public QObject, public EndpointChecker {
    Q_OBJECT
public:
    enum class Method { head, get };

    struct Probe {
        std::optional<int> status;
        std::optional<double> latency;
        std::optional<EndpointCheckFailure> failure;

        friend bool operator==(const Probe &, const Probe &) = default;
    };
    using ProbeDone = std::function<void(const Probe &)>;

    // The time-out of one probe, its redirects included.
    static constexpr double defaultTimeout = 10.0;
    static constexpr int redirectLimit = 5;
    // How long a transient failure waits for its one retry.
    static constexpr double retryDelay = 2.0;

    // The scheduler and the clock must outlive the prober.
    EndpointProber(Scheduler &scheduler, const Clock &clock,
                   EndpointTransportPolicy policy = EndpointTransportPolicy::current(), QObject *parent = nullptr);
    ~EndpointProber() override;

    // Probes whose request is under way.
    int running() const { return m_running; }

    // The one table from the network layer's errors to failures. TLS is verified by Qt's
    // defaults; every handshake or certificate error is `insecure`.
    static EndpointCheckFailure failureOf(QNetworkReply::NetworkError error);

    // One request and its redirects; `done` runs once, unless `context` is gone first.
    void probe(const QUrl &url, Method method, QObject *context, ProbeDone done);
    // The probe with its GET fallback (HEAD answered 400-499 or 501) and its one retry.
    void check(const QUrl &url, bool useGET, bool retry, QObject *context, Done done) override;

private:
    class Run;

    void finishCheck(const Probe &probe, bool useGET, QObject *context, const Done &done);

    Scheduler &m_scheduler;
    const Clock &m_clock;
    EndpointTransportPolicy m_policy;
    double m_timeout = defaultTimeout;
    int m_running = 0;
};

} // namespace kit
