/*
 * Flattens a repository state into a map of plain values for views. Status, operation and problem
 * are each copied only when the state holds them, and enumerations go in as their names. Optional
 * strings pass through one helper that leaves the key out when there is no value, and each change
 * becomes a nested map in a list.
 */
#include "kit/widgets/repositories/RepositoryStateValues.h"

#include "kit/foundation/EnumNames.h"

#include <QVariantList>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A missing value adds no key at all, not even an empty string, so a view can tell "no branch"
// from a branch with an empty name.
void insertIfPresent(QVariantMap &values, const QString &key, const std::optional<QString> &value)
{
    if (value)
        values.insert(key, *value);
}

QVariantMap changeValues(const RepositoryChange &change)
{
    // The kind goes in twice: its name to compare with, its title to show.
    QVariantMap values{{u"path"_s, change.path},
                       {u"name"_s, change.name()},
                       {u"kind"_s, enumName(change.kind)},
                       {u"kindTitle"_s, enumTitle(change.kind)},
                       {u"staging"_s, enumName(change.staging)}};
    insertIfPresent(values, u"original"_s, change.original);
    return values;
}

} // namespace

QVariantMap repositoryStateValues(const RepositoryState &state)
{
    QVariantMap values{{u"read"_s, state.read}};
    if (const std::optional<RepositoryStatus> &status = state.status) {
        insertIfPresent(values, u"branch"_s, status->branch);
        insertIfPresent(values, u"head"_s, status->head);
        insertIfPresent(values, u"shortHead"_s, status->shortHead());
        insertIfPresent(values, u"upstream"_s, status->upstream);
        // These two have fallbacks of their own and so need no test for presence.
        values.insert(u"headName"_s, status->headName());
        values.insert(u"remoteName"_s, status->remoteName());
        values.insert(u"ahead"_s, status->ahead);
        values.insert(u"behind"_s, status->behind);
        values.insert(u"gone"_s, status->isGone());
        // Can exceed the length of "changes", which is capped: 350 changed files give 350 here and
        // 200 entries in the list.
        values.insert(u"changeCount"_s, status->changeCount);
        values.insert(u"untrackedCount"_s, status->untrackedCount);
        values.insert(u"conflictCount"_s, status->conflictCount);
        QVariantList changes;
        changes.reserve(status->changes.size());
        for (const RepositoryChange &change : status->changes)
            changes.append(changeValues(change));
        values.insert(u"changes"_s, changes);
    }
    if (state.operation)
        values.insert(u"operation"_s, enumName(*state.operation));
    if (const std::optional<RepositoryProblem> &problem = state.problem) {
        values.insert(u"problem"_s, enumName(problem->kind()));
        values.insert(u"problemTitle"_s, problem->title());
        // An empty sentence is treated as absent, so a view tests for the key alone.
        if (!problem->sentence().isEmpty())
            values.insert(u"problemSentence"_s, problem->sentence());
    }
    return values;
}

} // namespace kit
