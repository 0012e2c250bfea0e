/*
 * Checks a web address with HEAD or GET requests and reports a status and latency, or a failure.
 * check() strings probes together: the first, a GET when HEAD is refused, and one delayed retry;
 * finishCheck() dates the outcome and hands it over. Each probe is a Run, a child of the prober,
 * that goes from send() through headers() or finished() to respond(), and back to send() for each
 * redirect it follows. A Run reports through answer(), which also ends its deadline and its life.
 */
#include "kit/widgets/dev/health/EndpointProber.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/Clock.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A jar that keeps nothing and offers nothing, so a probe sees every server as a first-time
// visitor and carries nothing from one server to the next.
class NoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

bool isRedirect(int status)
{
    // Other 3xx codes, such as 304, are final answers and are not followed.
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isSuccess(const std::optional<int> &status)
{
    // A 3xx can be a probe's final status, when it has no usable location or the redirect limit is
    // reached, and it counts as success here.
    return status && *status >= 200 && *status <= 399;
}

} // namespace

// One probe: its own network manager, the hop loop and the deadline. It deletes itself when it
// has answered.
class EndpointProber::Run final : public QObject {
public:
    Run(EndpointProber &prober, Method method, QObject *context, ProbeDone done)
        : QObject(&prober), m_prober(prober), m_method(method), m_context(context), m_done(std::move(done))
    {
        m_network.setCookieJar(new NoCookies(&m_network));
        m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
        // One deadline for the whole probe, its redirects included: a server that trickles
        // headers or redirects endlessly is cut off there.
        m_deadline = prober.m_scheduler.after(prober.m_timeout, this,
                                              [this] { answer({.failure = EndpointCheckFailure::timedOut}); });
        // Started once and not restarted by send(), so the latency spans the redirects: a 0.2 s
        // redirect and a 0.3 s answer report about 0.5 s.
        m_elapsed.start();
        ++m_prober.m_running;
    }

    // Starts one hop. The method is the same on every hop, so a HEAD stays a HEAD after a
    // redirect. respond() has dropped the previous reply before it calls this again.
    void send(const QUrl &url)
    {
        // Kept as the base against which respond() resolves a relative location.
        m_url = url;
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        // A cached response would not show that the server answers now.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
        request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
        m_reply = m_method == Method::get ? m_network.get(request) : m_network.head(request);
        // Whatever arrives before the abort stays in a small buffer.
        m_reply->setReadBufferSize(4096);
        // Headers normally settle the hop: respond() drops the reply and with it the connection to
        // finished(), which is left for replies whose status did not come this way.
        connect(m_reply, &QNetworkReply::metaDataChanged, this, &Run::headers);
        connect(m_reply, &QNetworkReply::finished, this, &Run::finished);
    }

private:
    void headers()
    {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid())
            respond(status.toInt());
    }

    void finished()
    {
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (status.isValid()) {
            // An answer the network layer did not pass on as headers first, such as a 401 whose
            // authentication request nobody answered.
            respond(status.toInt());
            return;
        }
        answer({.failure = failureOf(m_reply->error())});
    }

    // Settles one hop: either the status is the probe's answer, or the location leads to the next
    // request.
    void respond(int status)
    {
        const double latency = static_cast<double>(m_elapsed.nsecsElapsed()) / 1e9;
        // Read raw: the parsed header drops a relative location.
        const QUrl location = QUrl::fromEncoded(m_reply->rawHeader("Location").trimmed(), QUrl::StrictMode);
        // Clears m_reply, so the location has to be read before this.
        drop();
        // A redirect without a usable location is itself the answer. So is the sixth redirect in a
        // row: five were followed, m_redirects is 5, and its 3xx status is reported.
        if (!isRedirect(status) || !location.isValid() || location.isEmpty() || m_redirects >= redirectLimit) {
            answer({.status = status, .latency = latency});
            return;
        }
        ++m_redirects;
        // A bare path such as /login keeps the scheme and host of the current hop.
        QUrl next = m_url.resolved(location);
        // No credentials travel, not even ones a server writes into its redirect.
        next.setUserInfo(QString());
        next.setFragment(QString());
        const QString scheme = next.scheme().toLower();
        if (scheme != "http"_L1 && scheme != "https"_L1) {
            answer({.failure = EndpointCheckFailure::badResponse});
        } else if (scheme == "http"_L1 && !m_prober.m_policy.allowsPlainHTTP(next.host(QUrl::FullyEncoded))) {
            answer({.failure = EndpointCheckFailure::plainHTTP});
        } else {
            send(next);
        }
    }

    // Lets go of the current reply at once: its body, if any, is never read.
    void drop()
    {
        if (!m_reply)
            return;
        // abort() emits finished(), which would re-enter this object if it were still connected.
        m_reply->disconnect(this);
        m_reply->abort();
        // This can run inside one of the reply's own signals, so the reply must not be deleted on
        // the spot.
        m_reply->deleteLater();
        m_reply = nullptr;
    }

    void answer(const Probe &probe)
    {
        // The deadline and the reply both lead here. The first one wins, which keeps `done` to one
        // call and the running count to one decrement.
        if (m_answered)
            return;
        m_answered = true;
        // Lowered before `done` runs, so a callback that reads running() or starts another probe
        // no longer counts this one.
        --m_prober.m_running;
        m_deadline.cancel();
        drop();
        if (m_context && m_done)
            m_done(probe);
        // The caller is often a signal handler or the deadline's callback of this same object, so
        // deletion waits for the event loop.
        deleteLater();
    }

    EndpointProber &m_prober;
    Method m_method;
    QPointer<QObject> m_context;
    ProbeDone m_done;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QUrl m_url;
    ScheduledWork m_deadline;
    QElapsedTimer m_elapsed;
    int m_redirects = 0;
    bool m_answered = false;
};

EndpointCheckFailure EndpointProber::failureOf(QNetworkReply::NetworkError error)
{
    using E = QNetworkReply::NetworkError;
    switch (error) {
    case E::HostNotFoundError:
        return EndpointCheckFailure::noHost;
    case E::ConnectionRefusedError:
        return EndpointCheckFailure::refused;
    case E::RemoteHostClosedError:
        return EndpointCheckFailure::lost;
    case E::SslHandshakeFailedError:
        return EndpointCheckFailure::insecure;
    case E::TimeoutError:
        return EndpointCheckFailure::timedOut;
    // These become `offline`, which isTransient() rejects, so they get no retry.
    case E::UnknownNetworkError:
    case E::NetworkSessionFailedError:
    case E::TemporaryNetworkFailureError:
        return EndpointCheckFailure::offline;
    case E::ProtocolFailure:
    case E::ProtocolUnknownError:
    case E::ProtocolInvalidOperationError:
        return EndpointCheckFailure::badResponse;
    // Errors not listed become `other`, which is transient, so an unfamiliar error does earn the
    // retry.
    default:
        return EndpointCheckFailure::other;
    }
}

EndpointProber::EndpointProber(Scheduler &scheduler, const Clock &clock, EndpointTransportPolicy policy, QObject *parent)
    : QObject(parent), m_scheduler(scheduler), m_clock(clock), m_policy(std::move(policy))
{
}

EndpointProber::~EndpointProber() = default;

// The Run belongs to the prober and deletes itself after answering. With a null context the
// request still goes out, but `done` is not called.
void EndpointProber::probe(const QUrl &url, Method method, QObject *context, ProbeDone done)
{
    auto *run = new Run(*this, method, context, std::move(done));
    run->send(url);
}

void EndpointProber::check(const QUrl &url, bool useGET, bool retry, QObject *context, Done done)
{
    // The callbacks hold this guarded pointer, so each step notices when the caller has gone in
    // the meantime.
    QPointer<QObject> caller(context);
    // Ends the check, or waits for its one retry when the outcome may pass on its own.
    auto settle = [this, url, retry, caller, done](const Probe &outcome, bool getNext) {
        if (!caller)
            return;
        // A status of any kind ends the check: a 500 is an answer without a failure and is not
        // retried, while a refused connection is.
        if (!retry || !outcome.failure || !isTransient(*outcome.failure)) {
            finishCheck(outcome, getNext, caller, done);
            return;
        }
        m_scheduler.after(retryDelay, this, [this, url, caller, done, getNext] {
            if (!caller)
                return;
            // The second attempt goes straight to finishCheck(), past settle and the GET fallback,
            // so its outcome is final even when it is transient again.
            probe(url, getNext ? Method::get : Method::head, caller,
                  [this, caller, done, getNext](const Probe &again) { finishCheck(again, getNext, caller, done); });
        }).detach();
    };
    probe(url, useGET ? Method::get : Method::head, context, [this, url, useGET, caller, settle](const Probe &first) {
        // Some servers reject HEAD yet serve GET, so these statuses are not believed until a GET
        // confirms them. A check that began with GET has nothing to fall back to.
        const bool refusesHead = !useGET && first.status && ((*first.status >= 400 && *first.status <= 499) || *first.status == 501);
        if (!refusesHead) {
            settle(first, useGET);
            return;
        }
        probe(url, Method::get, caller, [settle](const Probe &second) {
            // HEAD 405 then GET 200 reports 200 and makes the next check start with GET. HEAD 404
            // then GET 404 reports 404 and stays with HEAD, since the method was not the trouble.
            settle(second, isSuccess(second.status) || second.status == 405 || second.status == 501);
        });
    });
}

void EndpointProber::finishCheck(const Probe &probe, bool useGET, QObject *context, const Done &done)
{
    if (!context)
        return;
    done({.result = {.date = m_clock.now(), .status = probe.status, .latency = probe.latency, .failure = probe.failure},
          .useGET = useGET});
}

} // namespace kit
