#pragma once

#include "kit/concurrency/ScheduledWork.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>

class QNetworkAccessManager;

namespace kit {

struct BundleInfo;
class Scheduler;

namespace PellmarLyrics {

// Why a request to the lyrics service gave no answer.
struct Error {
    enum class Kind {
        // The service answered with a status other than 200 and 404 (`status`), or with no
        // status at all (0).
        failure,
        // The network layer failed (`network`): no route, refused, reset, a TLS error, …
        transport,
        // No byte came for 10 s, or the whole request took longer than 20 s.
        timeout,
        // The body passed the cap.
        tooLarge,
        // The address is not one requests may go to, or a redirect left for another.
        refused,
    };
    Kind kind = Kind::failure;
    int status = 0;
    QNetworkReply::NetworkError network = QNetworkReply::NoError;

    static Error failure(int status) { return {Kind::failure, status, QNetworkReply::NoError}; }
    static Error of(Kind kind) { return {kind, 0, QNetworkReply::NoError}; }

    friend bool operator==(const Error &, const Error &) = default;
};

// The network session of lyrics lookups: one network manager with no cache and a cookie jar
// that keeps nothing, every request a GET with the kit's User-Agent, 10 s without a byte or
// 20 s in all ending it, bodies capped at 2 MiB. Requests go only to an https base address, or
// to a plain http one on the loopback (tests), and follow redirects only to https on the base's
// own host. UI thread only; the network work itself is asynchronous.
class Session final : public QObject {
    Q_OBJECT
public:
    static constexpr double transferTimeout = 10.0;
    static constexpr double requestTimeout = 20.0;
    static constexpr qsizetype bodyCap = qsizetype{2} * 1024 * 1024;
    static constexpr int redirectLimit = 5;
    static constexpr QLatin1StringView defaultBase{"https://lrclib.net/api/"};
    static constexpr QLatin1StringView makerAddress{"https://orlanthe.app"};

    using Query = QList<QPair<QString, QString>>;
    // The body of a 200 answer; none for a 404.
    using Answer = std::expected<std::optional<QByteArray>, Error>;

    // "Pellmar <short version> (<the maker's address>)", "0" standing in for an unknown version.
    static QString userAgent(const BundleInfo &bundle);
    // Whether requests may go to addresses below `base`.
    static bool allows(const QUrl &base);

    // The scheduler must outlive the session.
    Session(Scheduler &scheduler, QUrl base, QString userAgent, QObject *parent = nullptr);
    ~Session() override;

    const QUrl &base() const { return m_base; }

    // The address of `path` below the base with the query items in order, every character but
    // the unreserved ones percent-encoded ("+" as %2B).
    QUrl address(const QString &path, const Query &query) const;

    // Sends one GET and answers once on `context`'s thread, unless the context is gone first.
    // A refused base answers `refused` without sending anything.
    void request(const QString &path, const Query &query, QObject *context, std::function<void(Answer)> done);

private:
    class Run;

    Scheduler &m_scheduler;
    QUrl m_base;
    QString m_userAgent;
    QNetworkAccessManager *m_network;
    // The requests under way, which end before the network manager does.
    QSet<Run *> m_runs;
};

} // namespace PellmarLyrics

} // namespace kit
