/*
 * Reduces a repository's status to one kind with up to two numbers, then words that kind as a
 * sentence and a symbol name. The factory turns away states that cannot be judged, and the
 * constructor walks a chain of tests in which the first match wins. The text and symbol methods
 * switch on the stored kind and never look at the status again. Numbers are stored just in the
 * branches whose text uses them; elsewhere they stay 0.
 */
#include "kit/widgets/repositories/RepositoryStanding.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// "1 change", else the count in the user's locale and the plural.
QString counted(qint64 count, const QString &singular, const QString &plural)
{
    if (count == 1)
        return u"1 "_s + singular;
    return QLocale().toString(count) + u' ' + plural;
}

} // namespace

RepositoryStanding::RepositoryStanding(const RepositoryStatus &status, const std::optional<RepositoryOperation> &operation)
{
    if (operation) {
        m_kind = Kind::operation;
        m_operation = operation;
        m_count = status.conflictCount;
    } else if (status.conflictCount > 0) {
        m_kind = Kind::conflicts;
        m_count = status.conflictCount;
    } else if (!status.branch && status.head) {
        // A missing branch is not enough: without a commit either, the chain goes on and can end
        // at noCommits. As this is tested before the changes, a detached HEAD with 3 changed files
        // reads as detached and the 3 is not shown.
        m_kind = Kind::detached;
    } else if (status.changeCount > 0) {
        m_kind = Kind::changes;
        m_count = status.changeCount;
    } else if (!status.head) {
        // Reached only with no changes at all: a repository without commits but with 2 untracked
        // files has already matched changes.
        m_kind = Kind::noCommits;
    } else if (!status.upstream) {
        // Without a remote there is nowhere to push, so a branch lacking an upstream then counts
        // as settled.
        m_kind = status.remotes.isEmpty() ? Kind::committed : Kind::unpublished;
    } else if (!status.compared) {
        // Must come before the ahead and behind tests: both stay 0 when git printed no comparison,
        // which would otherwise read as up to date.
        m_kind = Kind::gone;
    } else if (status.ahead > 0 && status.behind > 0) {
        m_kind = Kind::diverged;
        // Ahead 2 and behind 3 gives "2 to push, 3 to pull".
        m_count = status.ahead;
        m_behind = status.behind;
    } else if (status.behind > 0) {
        m_kind = Kind::behind;
        m_count = status.behind;
    } else if (status.ahead > 0) {
        m_kind = Kind::ahead;
        m_count = status.ahead;
    } else {
        m_kind = Kind::upToDate;
    }
}

std::optional<RepositoryStanding> RepositoryStanding::of(const RepositoryState &state)
{
    if (state.problem || !state.status)
        return std::nullopt;
    return RepositoryStanding(*state.status, state.operation);
}

QString RepositoryStanding::text(const QString &gone) const
{
    switch (m_kind) {
    case Kind::operation:
        // An operation with no conflicts is named by its title; with conflicts, their count takes
        // its place.
        if (m_count == 0 && m_operation)
            return enumTitle(*m_operation);
        return counted(m_count, u"conflict"_s, u"conflicts"_s) + u" to fix"_s;
    case Kind::conflicts:
        return counted(m_count, u"conflict"_s, u"conflicts"_s) + u" to fix"_s;
    case Kind::changes:
        return counted(m_count, u"change"_s, u"changes"_s) + u" to commit"_s;
    case Kind::diverged:
        return QLocale().toString(m_count) + u" to push, "_s + QLocale().toString(m_behind) + u" to pull"_s;
    case Kind::behind:
        return counted(m_count, u"commit"_s, u"commits"_s) + u" to pull"_s;
    case Kind::ahead:
        return counted(m_count, u"commit"_s, u"commits"_s) + u" to push"_s;
    case Kind::detached:
        return u"Not on a branch"_s;
    case Kind::gone:
        return u"Upstream gone: "_s + gone;
    case Kind::unpublished:
        return u"Not pushed yet"_s;
    case Kind::noCommits:
        return u"No commits yet"_s;
    case Kind::committed:
        return u"All committed"_s;
    case Kind::upToDate:
        return u"Up to date"_s;
    }
    return {};
}

QString RepositoryStanding::symbol() const
{
    switch (m_kind) {
    case Kind::operation:
        return u"arrow.triangle.merge"_s;
    case Kind::conflicts:
        return u"exclamationmark.triangle"_s;
    case Kind::changes:
        return u"pencil.circle"_s;
    case Kind::diverged:
        return u"arrow.up.arrow.down.circle"_s;
    case Kind::behind:
        return u"arrow.down.circle"_s;
    case Kind::ahead:
    case Kind::unpublished:
        return u"arrow.up.circle"_s;
    case Kind::detached:
    case Kind::gone:
    case Kind::noCommits:
        return u"arrow.triangle.branch"_s;
    case Kind::committed:
    case Kind::upToDate:
        return u"checkmark.circle"_s;
    }
    return {};
}

} // namespace kit
