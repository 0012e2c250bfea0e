/*
 * Checks the flattening of a repository state into a string-keyed variant map, with nested maps
 * for the changes. One test fills in a whole status and looks up the plain and the derived
 * entries; the other gives a problem instead and checks which keys stay out. Enumerations appear
 * as identifier strings, with separate title keys for the wording shown to people.
 */
#include "kit/widgets/repositories/RepositoryStateValues.h"

#include <gtest/gtest.h>

#include <QVariantList>

using namespace Qt::StringLiterals;

namespace {

using Kind = kit::RepositoryProblem::Kind;

// A read repository in the middle of a rebase, with a renamed file staged and an upstream gone.
TEST(RepositoryStateValues, AReadStatusGivesEveryFieldAViewShows)
{
    // The compared flag is left unset, which together with an upstream makes the "gone" entry
    // true. The change count of 3 is deliberately larger than the one listed change, so it must
    // come from its own field and not from the list's size.
    const kit::RepositoryState state{
        .status = kit::RepositoryStatus{.branch = u"main"_s,
                                        .head = u"0123456789abcdef"_s,
                                        .upstream = u"origin/main"_s,
                                        .ahead = 2,
                                        .changes = {kit::RepositoryChange{.path = u"src/new.cpp"_s,
                                                                          .kind = kit::RepositoryChangeKind::renamed,
                                                                          .staging = kit::RepositoryChange::Staging::fully,
                                                                          .original = u"src/old.cpp"_s}},
                                        .changeCount = 3,
                                        .untrackedCount = 1,
                                        .remotes = {u"origin"_s}},
        .operation = kit::RepositoryOperation::rebasing,
        .read = true,
    };
    const QVariantMap values = kit::repositoryStateValues(state);
    EXPECT_EQ(values.value(u"read"_s), true);
    EXPECT_EQ(values.value(u"headName"_s), u"main"_s);
    // The first seven of the sixteen digits given as head.
    EXPECT_EQ(values.value(u"shortHead"_s), u"0123456"_s);
    EXPECT_EQ(values.value(u"upstream"_s), u"origin/main"_s);
    EXPECT_EQ(values.value(u"remoteName"_s), u"origin"_s);
    EXPECT_EQ(values.value(u"gone"_s), true) << "an upstream git could not compare with";
    // Converted before comparing, so the check is on the number and not on which integer type the
    // map stores.
    EXPECT_EQ(values.value(u"ahead"_s).toLongLong(), 2);
    EXPECT_EQ(values.value(u"changeCount"_s).toLongLong(), 3);
    EXPECT_EQ(values.value(u"operation"_s), u"rebasing"_s);
    // Asking for the key matters here, because value() returns an invalid variant for a missing
    // key and would not tell absent from empty.
    EXPECT_FALSE(values.contains(u"problem"_s));
    const QVariantList changes = values.value(u"changes"_s).toList();
    // An assertion that stops the test, since first() below needs a non-empty list.
    ASSERT_EQ(changes.size(), 1);
    const QVariantMap change = changes.first().toMap();
    // The name is the last part of src/new.cpp, while the original keeps its full path.
    EXPECT_EQ(change.value(u"name"_s), u"new.cpp"_s);
    EXPECT_EQ(change.value(u"kind"_s), u"renamed"_s);
    EXPECT_EQ(change.value(u"kindTitle"_s), u"Renamed"_s);
    EXPECT_EQ(change.value(u"staging"_s), u"fully"_s);
    EXPECT_EQ(change.value(u"original"_s), u"src/old.cpp"_s);
}

// A failed read gives its problem and nothing of a status; absent fields stay out.
TEST(RepositoryStateValues, AProblemGivesItsKindTitleAndSentence)
{
    const QVariantMap failed = kit::repositoryStateValues({.problem = kit::RepositoryProblem::failed(u"fatal: bad object"_s), .read = true});
    EXPECT_EQ(failed.value(u"problem"_s), u"failed"_s);
    EXPECT_EQ(failed.value(u"problemSentence"_s), u"fatal: bad object"_s);
    EXPECT_FALSE(failed.contains(u"branch"_s));
    EXPECT_FALSE(failed.contains(u"changes"_s));
    EXPECT_FALSE(failed.contains(u"operation"_s));

    // The read flag is omitted and comes back false. This kind has a title but no sentence, unlike
    // the failed one, whose message becomes the sentence.
    const QVariantMap missing = kit::repositoryStateValues({.problem = kit::RepositoryProblem::of(Kind::missing)});
    EXPECT_EQ(missing.value(u"read"_s), false);
    EXPECT_EQ(missing.value(u"problemTitle"_s), u"Not found"_s);
    EXPECT_FALSE(missing.contains(u"problemSentence"_s));
}

} // namespace
