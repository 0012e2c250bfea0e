#pragma once

#include "kit/foundation/EnumNames.h"
#include "kit/widgets/repositories/RepositoryState.h"

#include <QString>

#include <optional>

namespace kit {

// The one most important thing to say about a repository that could be read, with the numbers
// its text needs, chosen by a fixed order: an operation under way, conflicts, a detached HEAD,
// uncommitted changes, then how the branch stands against its upstream.
class RepositoryStanding {
public:
    enum class Kind {
        operation,
        conflicts,
        changes,
        diverged,
        behind,
        ahead,
        detached,
        gone,
        unpublished,
        noCommits,
        committed,
        upToDate,
    };

    RepositoryStanding(const RepositoryStatus &status, const std::optional<RepositoryOperation> &operation);
    // None for a state with a problem or without a status.
    static std::optional<RepositoryStanding> of(const RepositoryState &state);

    Kind kind() const { return m_kind; }
    // Set for `operation` only.
    const std::optional<RepositoryOperation> &operation() const { return m_operation; }
    // The conflicts of `operation` and `conflicts`, the changes, or the commits ahead (of
    // `ahead` and `diverged`) or behind (of `behind`).
    qint64 count() const { return m_count; }

    // The one-line text, counts in the user's locale; `gone` names the upstream that is gone.
    QString text(const QString &gone) const;
    // The name of the symbol shown beside it.
    QString symbol() const;
    bool needsAttention() const { return m_kind == Kind::operation || m_kind == Kind::conflicts; }
    bool isSettled() const { return m_kind == Kind::committed || m_kind == Kind::upToDate; }

    friend bool operator==(const RepositoryStanding &, const RepositoryStanding &) = default;

private:
    Kind m_kind = Kind::upToDate;
    std::optional<RepositoryOperation> m_operation;
    qint64 m_count = 0;
    qint64 m_behind = 0;
};

template <>
struct EnumNames<RepositoryStanding::Kind> {
    static constexpr std::array<std::string_view, 12> names{"operation", "conflicts", "changes",     "diverged",
                                                            "behind",    "ahead",     "detached",    "gone",
                                                            "unpublished", "noCommits", "committed", "upToDate"};
};

} // namespace kit
