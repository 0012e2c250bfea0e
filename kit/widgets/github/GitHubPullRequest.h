#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

namespace kit {

// One open pull request as the pull-request widgets show it; identified by its address.
struct GitHubPullRequest {
    Q_GADGET
    Q_PROPERTY(QUrl url MEMBER url)
    Q_PROPERTY(qint64 number MEMBER number)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString repository MEMBER repository)
    Q_PROPERTY(QString reference READ reference)
    Q_PROPERTY(QString shortReference READ shortReference)
    Q_PROPERTY(QString author READ authorName)
    Q_PROPERTY(QDateTime updated READ updatedTime)
    Q_PROPERTY(bool isDraft MEMBER isDraft)
    Q_PROPERTY(QString checks READ checksName)
    Q_PROPERTY(QString decision READ decisionName)

public:
    // The combined state of the checks on the newest commit.
    enum class Checks { none, passing, failing, pending };
    enum class Decision { approved, changesRequested };

    QUrl url;
    qint64 number = 0;
    QString title;
    // Owner and name joined by "/".
    QString repository;
    // Review requests only.
    std::optional<QString> author;
    Date updated;
    bool isDraft = false;
    // The user's own requests only.
    Checks checks = Checks::none;
    std::optional<Decision> decision;

    // "owner/name#42".
    QString reference() const;
    // "name#42".
    QString shortReference() const;

    QString authorName() const { return author.value_or(QString()); }
    QDateTime updatedTime() const { return updated.toDateTime(); }
    QString checksName() const;
    // Empty without a decision.
    QString decisionName() const;

    friend bool operator==(const GitHubPullRequest &, const GitHubPullRequest &) = default;
};

template <>
struct EnumNames<GitHubPullRequest::Checks> {
    static constexpr std::array<std::string_view, 4> names{"none", "passing", "failing", "pending"};
};

template <>
struct EnumNames<GitHubPullRequest::Decision> {
    static constexpr std::array<std::string_view, 2> names{"approved", "changesRequested"};
};

} // namespace kit
