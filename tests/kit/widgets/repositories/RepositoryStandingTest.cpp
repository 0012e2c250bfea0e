/*
 * Table-driven checks of how a repository status and an optional running operation reduce to one
 * kind, one line of text and one symbol. A single parameterised test builds a standing from each
 * row, then works out the two expected yes/no answers from the row's kind. A second test covers
 * counts written by locale and the states that yield no standing. Rows leave unset whatever they
 * mean to be absent, so adding a field to a row can move it to another kind.
 */
#include "kit/widgets/repositories/RepositoryStanding.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Kind = kit::RepositoryStanding::Kind;
using Operation = kit::RepositoryOperation;
using Status = kit::RepositoryStatus;

const QString head = u"0123456789abcdef0123456789abcdef01234567"_s;

struct StandingCase {
    const char *name;
    Status status;
    std::optional<Operation> operation;
    Kind kind;
    QString text;
    QString symbol;
};

class RepositoryStandingText : public testing::TestWithParam<StandingCase> {};

TEST_P(RepositoryStandingText, ChoosesTheMostImportantLine)
{
    const StandingCase &c = GetParam();
    const kit::RepositoryStanding standing(c.status, c.operation);
    EXPECT_EQ(standing.kind(), c.kind);
    // Every row passes the same upstream name, and only the "gone" row expects to see it. The
    // "diverged" row, whose status says origin/main, expects just its two counts.
    EXPECT_EQ(standing.text(u"origin/old"_s), c.text);
    EXPECT_EQ(standing.symbol(), c.symbol);
    // Derived from the expected kind, so rows carry no flags. A new kind that calls for attention
    // has to be added to this condition.
    EXPECT_EQ(standing.needsAttention(), c.kind == Kind::operation || c.kind == Kind::conflicts);
    EXPECT_EQ(standing.isSettled(), c.kind == Kind::committed || c.kind == Kind::upToDate);
}

// With no arguments this is a committed branch level with its upstream, which gives "Up to date".
// Passing no upstream gives "All committed", and passing compared as false with an upstream gives
// "Upstream gone".
Status clean(std::optional<QString> upstream = u"origin/main"_s, qint64 ahead = 0, qint64 behind = 0, bool compared = true)
{
    return Status{.branch = u"main"_s, .head = head, .upstream = upstream, .ahead = ahead, .behind = behind, .compared = compared};
}

// Several rows hold more than one reportable fact and so fix the precedence. A rebase with 2
// conflicts stays an operation but borrows the conflict text, a detached head hides 5 changes, and
// one change outranks the missing head that would otherwise read "No commits yet". The
// "unpublished" and "committed" rows both lack an upstream; the listed remote is what separates
// them.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepositoryStandingText,
    testing::Values(
        StandingCase{"rebaseTwoConflicts", {.conflictCount = 2}, Operation::rebasing, Kind::operation,
                     u"2 conflicts to fix"_s, u"arrow.triangle.merge"_s},
        StandingCase{"rebaseOneConflict", {.conflictCount = 1}, Operation::rebasing, Kind::operation,
                     u"1 conflict to fix"_s, u"arrow.triangle.merge"_s},
        StandingCase{"mergeResolved", clean(), Operation::merging, Kind::operation, u"Merging"_s, u"arrow.triangle.merge"_s},
        StandingCase{"applying", clean(), Operation::applying, Kind::operation, u"Applying patches"_s,
                     u"arrow.triangle.merge"_s},
        StandingCase{"conflictsAlone", {.conflictCount = 3}, std::nullopt, Kind::conflicts, u"3 conflicts to fix"_s,
                     u"exclamationmark.triangle"_s},
        StandingCase{"detachedWithChanges", {.head = head, .changeCount = 5}, std::nullopt, Kind::detached,
                     u"Not on a branch"_s, u"arrow.triangle.branch"_s},
        StandingCase{"oneChange", {.branch = u"main"_s, .changeCount = 1}, std::nullopt, Kind::changes,
                     u"1 change to commit"_s, u"pencil.circle"_s},
        StandingCase{"noCommits", {.branch = u"main"_s}, std::nullopt, Kind::noCommits, u"No commits yet"_s,
                     u"arrow.triangle.branch"_s},
        StandingCase{"unpublished", {.branch = u"main"_s, .head = head, .remotes = {u"origin"_s}}, std::nullopt,
                     Kind::unpublished, u"Not pushed yet"_s, u"arrow.up.circle"_s},
        StandingCase{"committed", clean(std::nullopt), std::nullopt, Kind::committed, u"All committed"_s,
                     u"checkmark.circle"_s},
        StandingCase{"gone", clean(u"origin/old"_s, 0, 0, false), std::nullopt, Kind::gone,
                     u"Upstream gone: origin/old"_s, u"arrow.triangle.branch"_s},
        StandingCase{"diverged", clean(u"origin/main"_s, 3, 2), std::nullopt, Kind::diverged,
                     u"3 to push, 2 to pull"_s, u"arrow.up.arrow.down.circle"_s},
        StandingCase{"behind", clean(u"origin/main"_s, 0, 4), std::nullopt, Kind::behind, u"4 commits to pull"_s,
                     u"arrow.down.circle"_s},
        StandingCase{"ahead", clean(u"origin/main"_s, 1, 0), std::nullopt, Kind::ahead, u"1 commit to push"_s,
                     u"arrow.up.circle"_s},
        StandingCase{"upToDate", clean(), std::nullopt, Kind::upToDate, u"Up to date"_s, u"checkmark.circle"_s}),
    testenv::caseName);

TEST(RepositoryStanding, CountsFollowTheLocaleAndProblemsHaveNone)
{
    {
        // Each locale object has its own block, so the English one is destroyed before the German
        // one is made. The same count of 1234 then shows a comma or a dot as its group separator.
        const testenv::DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(kit::RepositoryStanding(Status{.branch = u"main"_s, .changeCount = 1234}, std::nullopt).text({}),
                  u"1,234 changes to commit"_s);
    }
    {
        const testenv::DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(kit::RepositoryStanding(Status{.branch = u"main"_s, .changeCount = 1234}, std::nullopt).text({}),
                  u"1.234 changes to commit"_s);
    }
    EXPECT_EQ(kit::RepositoryStanding::of({.problem = kit::RepositoryProblem::of(kit::RepositoryProblem::Kind::missing),
                                           .read = true}),
              std::nullopt);
    // Being read is not enough: without a status there is nothing to stand on, just as with the
    // problem above.
    EXPECT_EQ(kit::RepositoryStanding::of({.read = true}), std::nullopt);
    EXPECT_EQ(kit::RepositoryStanding::of({.status = Status{.branch = u"main"_s}, .read = true})->kind(), Kind::noCommits);
    EXPECT_EQ(kit::enumTitle(kit::RepositoryChangeKind::untracked), u"New"_s);
    EXPECT_EQ(kit::enumTitle(kit::RepositoryOperation::cherryPicking), u"Cherry-picking"_s);
}

} // namespace
