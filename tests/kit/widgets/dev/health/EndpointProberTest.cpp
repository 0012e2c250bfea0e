/*
 * Runs the endpoint prober over real loopback sockets while its time passes on a hand-moved
 * scheduler. A check sends HEAD or GET to a server scripted per path, follows redirects, and may
 * fall back to GET or retry; the tests compare its outcome with the requests the server saw.
 * Network traffic needs the real event loop, while deadlines and retry waits need the scheduler,
 * so the tests first wait for the one and then advance the other. TLS is covered with certificates
 * generated on the spot and a server subclass that encrypts before it serves.
 */
#include "kit/widgets/dev/health/EndpointProber.h"

#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/kit/widgets/dev/health/ScriptedHttpServer.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using kit::EndpointCheckFailure;
using testenv::ScriptedHttpServer;

namespace {

// A prober over a hand-moved scheduler, so its retry wait and its deadline pass when the test
// says, and a loopback server scripted per path.
struct ProberRig {
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    kit::EndpointProber prober{scheduler, clock, kit::EndpointTransportPolicy()};
    ScriptedHttpServer server;
    // Receiver for the callbacks. As the last member it is destroyed first, and once it is gone
    // the prober calls nobody, so no callback reaches a rig half torn down.
    QObject context;

    ProberRig()
    {
        server.on("/ok", [](const auto &, QTcpSocket &socket) { ScriptedHttpServer::answer(socket, 200); });
        // Refuses HEAD but serves GET, so the fallback ends with a different status than the first
        // request.
        server.on("/head405", [](const auto &request, QTcpSocket &socket) {
            ScriptedHttpServer::answer(socket, request.method == "HEAD" ? 405 : 200);
        });
        for (int status : {401, 403, 404, 500, 501, 503}) {
            server.on("/" + QByteArray::number(status), [status](const auto &, QTcpSocket &socket) {
                // Each of these statuses carries the challenge; the header check in
                // AnswersFromTheHeaders shows that it is not answered with credentials.
                ScriptedHttpServer::answer(socket, status, {"WWW-Authenticate: Basic realm=\"probe\""});
            });
        }
        // A chain of redirects, /r1 → /r2 → …; the sixth answers 307 to tell it apart.
        for (int hop = 1; hop <= 8; ++hop) {
            server.on("/r" + QByteArray::number(hop), [hop](const auto &, QTcpSocket &socket) {
                ScriptedHttpServer::answer(socket, hop == 6 ? 307 : 302, {"Location: /r" + QByteArray::number(hop + 1)});
            });
        }
        server.on("/loop", [](const auto &, QTcpSocket &socket) {
            ScriptedHttpServer::answer(socket, 301, {"Location: /loop"});
        });
        server.on("/cookie", [](const auto &, QTcpSocket &socket) {
            ScriptedHttpServer::answer(socket, 302, {"Set-Cookie: id=secret; Path=/", "Location: /ok"});
        });
        // Plain HTTP is accepted for the rig's own loopback server, yet a redirect to it on
        // another host must end as plainHTTP.
        server.on("/toPlain", [](const auto &, QTcpSocket &socket) {
            ScriptedHttpServer::answer(socket, 302, {"Location: http://plain.example/"});
        });
        server.on("/toFtp", [](const auto &, QTcpSocket &socket) {
            ScriptedHttpServer::answer(socket, 302, {"Location: ftp://files.example/"});
        });
        server.on("/withUser", [this](const auto &, QTcpSocket &socket) {
            ScriptedHttpServer::answer(socket, 302, {"Location: " + server.url("/ok").replace("://", "://me:pw@")});
        });
        server.on("/drop", [](const auto &, QTcpSocket &socket) { socket.disconnectFromHost(); });
        // Neither answers nor closes, so the prober's own deadline is what ends the probe.
        server.on("/silent", [](const auto &, QTcpSocket &) {});
        // Headers of a 10 MB answer; the body is held back until the client closed, so a client
        // that read the body would hang here.
        server.on("/big", [](const auto &, QTcpSocket &socket) {
            ScriptedHttpServer::answer(socket, 200, {"Content-Length: 10485760", "Content-Type: application/octet-stream"});
        });
        // 1 MB of header lines that never end.
        server.on("/hugeHeaders", [](const auto &, QTcpSocket &socket) {
            socket.write("HTTP/1.1 200 OK\r\n");
            const QByteArray line = "X-Filler: " + QByteArray(1000, 'x') + "\r\n";
            // 1024 lines of 10 + 1000 + 2 = 1012 bytes make 1,036,288 bytes. No blank line
            // follows, so the header block stays open.
            for (int i = 0; i < 1024; ++i)
                socket.write(line);
        });
    }

    QUrl url(const QByteArray &path) const { return QUrl(QString::fromLatin1(server.url(path))); }

    // Runs the event loop until `done`, for at most 10 s of real time.
    template <typename Done>
    static bool waitFor(Done done)
    {
        return QTest::qWaitFor(done, 10000);
    }

    std::optional<kit::EndpointProber::Probe> probe(const QByteArray &path, kit::EndpointProber::Method method)
    {
        std::optional<kit::EndpointProber::Probe> outcome;
        prober.probe(url(path), method, &context, [&](const auto &probe) { outcome = probe; });
        waitFor([&] { return outcome.has_value(); });
        return outcome;
    }

    // Returns the outcome after any retry, or empty if none came in time. The fake clock moves
    // only if something is still pending after the first probe, so without a retry the result's
    // date equals the clock.
    std::optional<kit::EndpointChecker::Outcome> check(const QUrl &target, bool useGET, bool retry)
    {
        std::optional<kit::EndpointChecker::Outcome> outcome;
        prober.check(target, useGET, retry, &context, [&](const auto &answer) { outcome = answer; });
        // A retry waits on the scheduler: once the first probe has ended, move it on.
        waitFor([&] { return outcome.has_value() || prober.running() == 0; });
        // With no probe running there is no deadline left, so what waits here is the retry.
        // Advancing while a probe still ran would bring its deadline nearer instead.
        if (!outcome && scheduler.waiting() > 0) {
            scheduler.advance(kit::EndpointProber::retryDelay);
            waitFor([&] { return outcome.has_value(); });
        }
        return outcome;
    }
};

// One check and what must come of it. Exactly one of status and failure is set in each row below.
struct CheckCase {
    const char *name;
    const char *path;
    bool useGET;
    std::optional<int> status;
    std::optional<EndpointCheckFailure> failure;
    // Whether the outcome asks for the next check to begin with GET.
    bool getNext;
    QList<QByteArray> methods; // the requests the server saw
};

class EndpointProberCheck : public testing::TestWithParam<CheckCase> {};

TEST_P(EndpointProberCheck, AnswersFromTheHeaders)
{
    const CheckCase &row = GetParam();
    ProberRig rig;
    const auto outcome = rig.check(rig.url(row.path), row.useGET, false);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->result.status, row.status);
    EXPECT_EQ(outcome->result.failure, row.failure);
    EXPECT_EQ(outcome->result.latency.has_value(), row.status.has_value());
    // No retry was asked for, so the clock has not moved since the check began.
    EXPECT_EQ(outcome->result.date, rig.clock.now());
    EXPECT_EQ(outcome->useGET, row.getNext);
    QList<QByteArray> methods;
    for (const auto &request : rig.server.requests()) {
        methods.append(request.method);
        // Nothing private ever leaves: no cookie a server set, no credentials.
        EXPECT_FALSE(request.headers.contains("cookie")) << request.path.toStdString();
        EXPECT_FALSE(request.headers.contains("authorization")) << request.path.toStdString();
    }
    EXPECT_EQ(methods, row.methods);
}

const QList<QByteArray> head{"HEAD"};
const QList<QByteArray> headThenGet{"HEAD", "GET"};
// The first request and five followed redirects; the answer to the sixth request is final.
const QList<QByteArray> sixHeads(6, "HEAD");

// A HEAD answered with 405 or 501 is repeated as GET, and later checks start with GET. After 401,
// 403 or 404 the GET is tried too, but later checks keep to HEAD, while 500 and 503 are final at
// once. Redirect chains stop at the sixth answer: /r6 gives 307, where the hops before it gave
// 302. A check that starts with GET has nothing to fall back to.
INSTANTIATE_TEST_SUITE_P(
    Cases, EndpointProberCheck,
    testing::Values(CheckCase{"ok", "/ok", false, 200, std::nullopt, false, head},
                    CheckCase{"headRefused", "/head405", false, 200, std::nullopt, true, headThenGet},
                    CheckCase{"notImplemented", "/501", false, 501, std::nullopt, true, headThenGet},
                    CheckCase{"notFound", "/404", false, 404, std::nullopt, false, headThenGet},
                    CheckCase{"askingForCredentials", "/401", false, 401, std::nullopt, false, headThenGet},
                    CheckCase{"forbidden", "/403", false, 403, std::nullopt, false, headThenGet},
                    CheckCase{"serverError", "/500", false, 500, std::nullopt, false, head},
                    CheckCase{"unavailable", "/503", false, 503, std::nullopt, false, head},
                    CheckCase{"getNeverFallsBack", "/404", true, 404, std::nullopt, true, {"GET"}},
                    CheckCase{"sixthRedirectIsFinal", "/r1", false, 307, std::nullopt, false, sixHeads},
                    CheckCase{"redirectLoop", "/loop", false, 301, std::nullopt, false, sixHeads},
                    CheckCase{"cookieNotReturned", "/cookie", false, 200, std::nullopt, false, {"HEAD", "HEAD"}},
                    CheckCase{"credentialsInRedirectDropped", "/withUser", false, 200, std::nullopt, false, {"HEAD", "HEAD"}},
                    CheckCase{"redirectToPlainHTTP", "/toPlain", false, std::nullopt, EndpointCheckFailure::plainHTTP, false, head},
                    CheckCase{"redirectToOtherScheme", "/toFtp", false, std::nullopt, EndpointCheckFailure::badResponse, false, head}),
    testenv::caseName);

TEST(EndpointProber, SortsNetworkErrorsIntoFailures)
{
    using E = QNetworkReply::NetworkError;
    // A refused proxy connection is sorted as other, since it was the proxy and not the endpoint
    // that refused. UnknownNetworkError counts as offline, which leaves the endpoint's verdict
    // open instead of down.
    const std::pair<E, EndpointCheckFailure> errors[] = {
        {E::HostNotFoundError, EndpointCheckFailure::noHost},
        {E::ConnectionRefusedError, EndpointCheckFailure::refused},
        {E::RemoteHostClosedError, EndpointCheckFailure::lost},
        {E::SslHandshakeFailedError, EndpointCheckFailure::insecure},
        {E::TimeoutError, EndpointCheckFailure::timedOut},
        {E::UnknownNetworkError, EndpointCheckFailure::offline},
        {E::NetworkSessionFailedError, EndpointCheckFailure::offline},
        {E::ProtocolFailure, EndpointCheckFailure::badResponse},
        {E::ProxyConnectionRefusedError, EndpointCheckFailure::other},
        {E::UnknownContentError, EndpointCheckFailure::other},
    };
    for (const auto &[error, failure] : errors)
        EXPECT_EQ(kit::EndpointProber::failureOf(error), failure) << static_cast<int>(error);
}

TEST(EndpointProber, TransientFailuresAreRetriedOnceAfterTwoSeconds)
{
    ProberRig rig;
    // A port that was just free refuses connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // The port is read before the close, since a server that no longer listens reports port 0.
    const QUrl refusing(u"http://127.0.0.1:%1/"_s.arg(closed.serverPort()));
    closed.close();

    const kit::Date start = rig.clock.now();
    auto outcome = rig.check(refusing, false, false);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->result.failure, EndpointCheckFailure::refused);
    EXPECT_EQ(outcome->result.date, start);

    outcome = rig.check(refusing, false, true);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->result.failure, EndpointCheckFailure::refused);
    // The result is dated by the retry: the clock moved on by the 2 s of the retry delay.
    EXPECT_EQ(outcome->result.date, start.adding(2));

    // A connection the server drops is lost, and asked once more. (Qt's HTTP layer itself sends
    // a request again once when its connection closed before any answer.)
    outcome = rig.check(rig.url("/drop"), false, true);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->result.failure, EndpointCheckFailure::lost);
    EXPECT_EQ(outcome->result.date, start.adding(4));
    // Two attempts, each sent at most twice by Qt, give 2 x 2 = 4.
    EXPECT_LE(rig.server.requests().size(), 4);
}

TEST(EndpointProber, ASilentServerTimesOutAndIsNotRetried)
{
    ProberRig rig;
    std::optional<kit::EndpointChecker::Outcome> outcome;
    // Calls the prober directly, because the rig's check would spend its 10 s of real time waiting
    // for a deadline that only the scheduler can bring.
    rig.prober.check(rig.url("/silent"), false, true, &rig.context, [&](const auto &answer) { outcome = answer; });
    // The request must have arrived before time moves, so that the timeout stems from the server's
    // silence and not from a slow connection.
    ASSERT_TRUE(ProberRig::waitFor([&] { return rig.server.requests().size() == 1; }));
    rig.scheduler.advance(kit::EndpointProber::defaultTimeout - 0.5);
    EXPECT_FALSE(outcome.has_value());
    // Reaches the deadline exactly. No event loop runs before the next line, so the outcome is
    // delivered from within advance.
    rig.scheduler.advance(0.5);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->result.failure, EndpointCheckFailure::timedOut);
    EXPECT_EQ(kit::label(*outcome->result.failure), u"Timed out"_s);
    EXPECT_EQ(rig.prober.running(), 0);
    // Nothing waiting means no retry is planned, although the check allowed one: a timeout is not
    // transient.
    EXPECT_EQ(rig.scheduler.waiting(), 0);
    EXPECT_EQ(rig.server.requests().size(), 1);
}

TEST(EndpointProber, StopsAtTheHeaders)
{
    ProberRig rig;
    QPointer<QTcpSocket> served;
    rig.server.on("/big", [&](const auto &, QTcpSocket &socket) {
        served = &socket;
        ScriptedHttpServer::answer(socket, 200, {"Content-Length: 10485760"});
    });
    const auto outcome = rig.probe("/big", kit::EndpointProber::Method::get);
    ASSERT_TRUE(outcome.has_value());
    EXPECT_EQ(outcome->status, 200);
    // The client hangs up without waiting for a byte of the body.
    EXPECT_TRUE(ProberRig::waitFor([&] { return !served || served->state() == QAbstractSocket::UnconnectedState; }));

    // Endless header lines end at the deadline at the latest, after one request.
    std::optional<kit::EndpointProber::Probe> huge;
    rig.prober.probe(rig.url("/hugeHeaders"), kit::EndpointProber::Method::head, &rig.context,
                     [&](const auto &probe) { huge = probe; });
    ProberRig::waitFor([&] { return huge.has_value() || rig.server.paths().contains("/hugeHeaders"); });
    // Gives the header bytes real time to arrive before the deadline is brought on. The probe may
    // also end by itself earlier.
    QTest::qWait(200);
    rig.scheduler.advance(kit::EndpointProber::defaultTimeout);
    ASSERT_TRUE(ProberRig::waitFor([&] { return huge.has_value(); }));
    EXPECT_EQ(rig.server.paths().count("/hugeHeaders"), 1);
}

TEST(EndpointProber, ReachesTheIPv6Loopback)
{
    ProberRig rig;
    ScriptedHttpServer server6(QHostAddress::LocalHostIPv6);
    if (!server6.isListening())
        GTEST_SKIP() << "no IPv6 loopback here";
    server6.on("/ok", [](const auto &, QTcpSocket &socket) { ScriptedHttpServer::answer(socket, 204); });
    std::optional<kit::EndpointChecker::Outcome> outcome;
    rig.prober.check(QUrl(QString::fromLatin1(server6.url("/ok"))), false, false, &rig.context,
                     [&](const auto &answer) { outcome = answer; });
    ASSERT_TRUE(ProberRig::waitFor([&] { return outcome.has_value(); }));
    EXPECT_EQ(outcome->result.status, 204);
}

TEST(EndpointProber, AnswersNobodyOnceTheCallerIsGone)
{
    ProberRig rig;
    bool answered = false;
    {
        // Dies at the end of the block, before the event loop has run, so an answer could come
        // only after its receiver is gone.
        QObject caller;
        rig.prober.check(rig.url("/ok"), false, false, &caller, [&](const auto &) { answered = true; });
    }
    ProberRig::waitFor([&] { return rig.prober.running() == 0; });
    EXPECT_EQ(rig.prober.running(), 0);
    EXPECT_FALSE(answered);
}

// Certificates made for the test with the openssl tool: a test CA, and a server certificate for
// 127.0.0.1 signed by it, once valid and once already expired.
struct TestCertificates {
    QTemporaryDir folder;
    QSslCertificate authority;
    QSslCertificate valid;
    QSslCertificate expired;
    QSslKey key;

    // False if openssl is missing, runs past 30 s, crashes or exits with an error. Arguments can
    // name files relative to the folder.
    bool run(const QStringList &arguments) const
    {
        QProcess openssl;
        openssl.setWorkingDirectory(folder.path());
        openssl.start(u"openssl"_s, arguments);
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit && openssl.exitCode() == 0;
    }

    // An unreadable file gives empty bytes, which become a null certificate or key that make
    // rejects at its end.
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Creates the files in the order they depend on each other: the CA with its key, the server's
    // key and signing request, then two certificates from that one request. The first failing step
    // ends the chain and returns false.
    bool make()
    {
        const QStringList ec{u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s};
        // The server is addressed by IP, so the certificate must list that address as an
        // alternative name; it is added when signing.
        QFile extensions(folder.filePath(u"ext"_s));
        if (!extensions.open(QIODevice::WriteOnly) || extensions.write("subjectAltName=IP:127.0.0.1\n") < 0)
            return false;
        // Flushes the buffered line to disk before openssl reads the file.
        extensions.close();
        // A validity of -1 days ended a day ago, which makes the certificate expired from the
        // start.
        const auto sign = [&](const QString &out, const QString &days) {
            return run({u"x509"_s, u"-req"_s, u"-in"_s, u"server.csr"_s, u"-CA"_s, u"ca.pem"_s, u"-CAkey"_s, u"ca.key"_s,
                        u"-CAcreateserial"_s, u"-out"_s, out, u"-days"_s, days, u"-extfile"_s, u"ext"_s});
        };
        if (!run(QStringList{u"req"_s, u"-x509"_s} + ec + QStringList{u"-keyout"_s, u"ca.key"_s, u"-out"_s, u"ca.pem"_s,
                                                                      u"-days"_s, u"2"_s, u"-subj"_s, u"/CN=Probe Test CA"_s})
            || !run(QStringList{u"req"_s} + ec + QStringList{u"-keyout"_s, u"server.key"_s, u"-out"_s, u"server.csr"_s,
                                                             u"-subj"_s, u"/CN=127.0.0.1"_s})
            || !sign(u"valid.pem"_s, u"2"_s) || !sign(u"expired.pem"_s, u"-1"_s))
            return false;
        authority = QSslCertificate(read(folder.filePath(u"ca.pem"_s)));
        valid = QSslCertificate(read(folder.filePath(u"valid.pem"_s)));
        expired = QSslCertificate(read(folder.filePath(u"expired.pem"_s)));
        key = QSslKey(read(folder.filePath(u"server.key"_s)), QSsl::Ec);
        return !authority.isNull() && !valid.isNull() && !expired.isNull() && !key.isNull();
    }
};

// The scripted server behind TLS with the certificate it is given.
class TlsScriptedServer final : public ScriptedHttpServer {
public:
    TlsScriptedServer(QSslCertificate certificate, QSslKey key) : m_certificate(std::move(certificate)), m_key(std::move(key)) {}

protected:
    // Puts a TLS socket in place of a plain one. Serving starts only after the handshake, so the
    // handlers read and write ordinary HTTP through it.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setLocalCertificate(m_certificate);
        socket->setPrivateKey(m_key);
        connect(socket, &QSslSocket::encrypted, this, [this, socket] { serve(socket); });
        // The server is the parent but may outlive many connections, so each socket is released as
        // it closes.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        // Comes last: certificate and key must be set before the handshake begins.
        socket->startServerEncryption();
    }

private:
    QSslCertificate m_certificate;
    QSslKey m_key;
};

TEST(EndpointProber, VerifiesTLS)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "no TLS backend";
    TestCertificates certificates;
    ASSERT_TRUE(certificates.make());
    // The test CA is trusted for this test only.
    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    // The default configuration is shared by the whole process, so the old one is kept and put
    // back at the end. The new one is in place before the rig is built.
    QSslConfiguration trusting = before;
    trusting.addCaCertificate(certificates.authority);
    QSslConfiguration::setDefaultConfiguration(trusting);

    ProberRig rig;
    // Both certificates share key, CA and address and differ in their dates, so the insecure
    // result comes from the expiry.
    for (const auto &[certificate, status, failure] :
         {std::tuple{certificates.valid, std::optional(200), std::optional<EndpointCheckFailure>()},
          std::tuple{certificates.expired, std::optional<int>(), std::optional(EndpointCheckFailure::insecure)}}) {
        TlsScriptedServer server(certificate, certificates.key);
        server.on("/ok", [](const auto &, QTcpSocket &socket) { ScriptedHttpServer::answer(socket, 200); });
        const auto outcome = rig.check(QUrl(QString::fromLatin1(server.url("/ok", "https"))), false, false);
        ASSERT_TRUE(outcome.has_value());
        EXPECT_EQ(outcome->result.status, status);
        EXPECT_EQ(outcome->result.failure, failure);
    }
    QSslConfiguration::setDefaultConfiguration(before);
}

} // namespace
