#include "kit/widgets/media/lyrics/LyricsSession.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/system/BundleInfo.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkRequest>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace kit::PellmarLyrics {

namespace {

// Lookups carry nothing from one to the next: cookies the service sets are dropped.
class LyricsNoCookies final : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl &) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie> &, const QUrl &) override { return false; }
};

bool lyricsIsLoopbackHost(const QString &host)
{
    if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

// One request from send to answer. It answers once: the first of the reply's end, the whole
// request's deadline, the body passing the cap or a refused redirect decides, and the reply is
// aborted for all but the first.
class Session::Run final : public QObject {
public:
    Run(Session &session, QNetworkReply *reply, QObject *context, std::function<void(Answer)> done)
        : QObject(&session), m_session(session), m_reply(reply), m_context(context), m_done(std::move(done))
    {
        m_session.m_runs.insert(this);
        m_reply->setParent(this);
        m_deadline = session.m_scheduler.after(requestTimeout, this, [this] { fail(Error::of(Error::Kind::timeout)); });
        const QString host = session.m_base.host();
        connect(m_reply, &QNetworkReply::redirected, this, [this, host](const QUrl &target) {
            if (target.scheme() == "https"_L1 && target.host().compare(host, Qt::CaseInsensitive) == 0)
                Q_EMIT m_reply->redirectAllowed();
            else
                fail(Error::of(Error::Kind::refused));
        });
        connect(m_reply, &QNetworkReply::readyRead, this, &Run::read);
        connect(m_reply, &QNetworkReply::finished, this, &Run::finished);
    }

    // A request still under way when its session goes answers nothing; the reply, a child, is
    // aborted as it is deleted.
    ~Run() override
    {
        m_session.m_runs.remove(this);
        m_reply->disconnect(this);
    }

private:
    void read()
    {
        const QByteArray chunk = m_reply->read(bodyCap + 1 - m_body.size());
        m_body += chunk;
        if (m_body.size() > bodyCap)
            fail(Error::of(Error::Kind::tooLarge));
    }

    void finished()
    {
        if (m_answered)
            return;
        read();
        if (m_answered)
            return;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            const auto error = m_reply->error();
            if (error == QNetworkReply::TimeoutError)
                answer(std::unexpected(Error::of(Error::Kind::timeout)));
            else if (error != QNetworkReply::NoError)
                answer(std::unexpected(Error{Error::Kind::transport, 0, error}));
            else
                answer(std::unexpected(Error::failure(0)));
            return;
        }
        const int code = status.toInt();
        if (code == 200 && m_reply->error() == QNetworkReply::NoError)
            answer(std::move(m_body));
        else if (code == 200)
            // Headers came but the body broke off: that is the network's failure, not an answer.
            answer(std::unexpected(m_reply->error() == QNetworkReply::TimeoutError
                                       ? Error::of(Error::Kind::timeout)
                                       : Error{Error::Kind::transport, 0, m_reply->error()}));
        else if (code == 404)
            answer(std::nullopt);
        else
            answer(std::unexpected(Error::failure(code)));
    }

    void fail(const Error &error)
    {
        if (m_answered)
            return;
        answer(std::unexpected(error));
        m_reply->abort();
    }

    // The answer is made only where it is handed on, from the body or the error it holds: an
    // answer moved on from a parameter led GCC's optimiser into both states of the
    // std::expected, and it warned that the one not held may be used uninitialized.
    template <typename Result>
    void answer(Result &&result)
    {
        m_answered = true;
        m_deadline.cancel();
        if (m_context)
            m_done(Answer(std::forward<Result>(result)));
        deleteLater();
    }

    Session &m_session;
    QNetworkReply *m_reply;
    QPointer<QObject> m_context;
    std::function<void(Answer)> m_done;
    ScheduledWork m_deadline;
    QByteArray m_body;
    bool m_answered = false;
};

QString Session::userAgent(const BundleInfo &bundle)
{
    return u"Pellmar "_s + bundle.shortVersion.value_or(u"0"_s) + u" ("_s + makerAddress + u')';
}

bool Session::allows(const QUrl &base)
{
    if (!base.isValid() || base.host().isEmpty() || !base.userInfo().isEmpty())
        return false;
    if (base.scheme() == "https"_L1)
        return true;
    return base.scheme() == "http"_L1 && lyricsIsLoopbackHost(base.host());
}

Session::Session(Scheduler &scheduler, QUrl base, QString userAgent, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_base(std::move(base))
    , m_userAgent(std::move(userAgent))
    , m_network(new QNetworkAccessManager(this))
{
    m_network->setCookieJar(new LyricsNoCookies(m_network));
    m_network->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    m_network->setTransferTimeout(int(transferTimeout * 1000));
}

Session::~Session()
{
    // The requests go before the network manager they came from.
    while (!m_runs.isEmpty())
        delete *m_runs.cbegin();
}

QUrl Session::address(const QString &path, const Query &query) const
{
    QUrl url = m_base;
    QString basePath = url.path();
    if (!basePath.endsWith(u'/'))
        basePath += u'/';
    url.setPath(basePath + path);
    QByteArray encoded;
    for (const auto &[name, value] : query) {
        if (!encoded.isEmpty())
            encoded += '&';
        encoded += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    url.setQuery(QString::fromLatin1(encoded), QUrl::StrictMode);
    return url;
}

void Session::request(const QString &path, const Query &query, QObject *context, std::function<void(Answer)> done)
{
    const QUrl url = address(path, query);
    if (!allows(m_base) || !url.isValid()) {
        QMetaObject::invokeMethod(
            context, [done = std::move(done)] { done(std::unexpected(Error::of(Error::Kind::refused))); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(redirectLimit);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::AuthenticationReuseAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(int(transferTimeout * 1000));
    new Run(*this, m_network->get(request), context, std::move(done));
}

} // namespace kit::PellmarLyrics
