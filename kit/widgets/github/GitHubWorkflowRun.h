#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace kit {

// One GitHub Actions workflow run as the Actions widgets show it. Runs are told apart by `id`.
struct GitHubWorkflowRun {
    Q_GADGET
    Q_PROPERTY(qint64 id MEMBER id)
    Q_PROPERTY(QString repository MEMBER repository)
    Q_PROPERTY(QString shortRepository READ shortRepository)
    Q_PROPERTY(QString workflow MEMBER workflow)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString branch MEMBER branch)
    Q_PROPERTY(QString status READ statusName)
    Q_PROPERTY(QString label READ label)
    Q_PROPERTY(bool isActive READ isActive)
    Q_PROPERTY(QUrl url MEMBER url)
    Q_PROPERTY(QDateTime started READ startedTime)
    Q_PROPERTY(QDateTime updated READ updatedTime)
    Q_PROPERTY(QString actor READ actorName)

public:
    enum class Status { queued, running, waiting, passed, failed, cancelled, skipped, actionRequired };

    qint64 id = 0;
    // Owner and name joined by "/".
    QString repository;
    QString workflow;
    // May be empty.
    QString title;
    // May be empty.
    QString branch;
    Status status = Status::queued;
    // Always an https address.
    QUrl url;
    Date started;
    Date updated;
    std::optional<QString> actor;

    // The name after the last "/", or the whole text when it holds no name.
    QString shortRepository() const;

    // The state of a run from the service's `status` and `conclusion` words; a status word of
    // an unfinished run decides before any conclusion.
    static Status statusFrom(const std::optional<QString> &status, const std::optional<QString> &conclusion);
    static QString label(Status status);
    // Queued, running or waiting: the run has not finished.
    static bool isActive(Status status);

    QString statusName() const;
    QString label() const { return label(status); }
    bool isActive() const { return isActive(status); }
    QDateTime startedTime() const { return started.toDateTime(); }
    QDateTime updatedTime() const { return updated.toDateTime(); }
    QString actorName() const { return actor.value_or(QString()); }

    friend bool operator==(const GitHubWorkflowRun &, const GitHubWorkflowRun &) = default;
};

template <>
struct EnumNames<GitHubWorkflowRun::Status> {
    static constexpr std::array<std::string_view, 8> names{"queued",  "running",   "waiting", "passed",
                                                           "failed",  "cancelled", "skipped", "actionRequired"};
    static constexpr std::array<std::string_view, 8> titles{"Queued", "Running",   "Waiting", "Passed",
                                                            "Failed", "Cancelled", "Skipped", "Needs approval"};
};

} // namespace kit
