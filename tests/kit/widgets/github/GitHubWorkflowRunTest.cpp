/*
 * Tests how the two words GitHub gives for a workflow run, status and conclusion, become one
 * Status, and what is then derived from it: its name, its label and whether the run is still
 * active. The mapping is a table of named cases, each run as its own test; the rest loops over
 * small tables. Shortening a repository name is checked last.
 */
#include "kit/widgets/github/GitHubWorkflowRun.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using WorkflowRun = kit::GitHubWorkflowRun;
using Status = WorkflowRun::Status;

struct StatusCase {
    // Becomes part of the test's name through the generator given below, so GoogleTest needs it
    // unique and made of letters, digits or underscores.
    const char *name;
    std::optional<QString> status;
    std::optional<QString> conclusion;
    Status expected;
};

// Empty because it only ties the tests to the type of their parameter.
class GitHubWorkflowRunStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(GitHubWorkflowRunStatus, FollowsTheServiceWords)
{
    const StatusCase &c = GetParam();
    EXPECT_EQ(WorkflowRun::statusFrom(c.status, c.conclusion), c.expected);
}

// A run that is not completed goes by its status, whatever the conclusion says: in_progress with
// failure is still running. Once it is completed, or has no status, the conclusion decides.
// Unknown words do not fail: an unknown status gives queued, and an unknown conclusion on a
// completed run gives skipped. With both missing the run is queued, but completed without a
// conclusion is skipped.
INSTANTIATE_TEST_SUITE_P(
    Cases, GitHubWorkflowRunStatus,
    testing::Values(
        StatusCase{"inProgressBeatsFailure", u"in_progress"_s, u"failure"_s, Status::running},
        StatusCase{"queued", u"queued"_s, std::nullopt, Status::queued},
        StatusCase{"requested", u"requested"_s, u"success"_s, Status::queued},
        StatusCase{"pending", u"pending"_s, std::nullopt, Status::queued},
        StatusCase{"waiting", u"waiting"_s, u"success"_s, Status::waiting},
        StatusCase{"success", u"completed"_s, u"success"_s, Status::passed},
        StatusCase{"failure", u"completed"_s, u"failure"_s, Status::failed},
        StatusCase{"startupFailure", u"completed"_s, u"startup_failure"_s, Status::failed},
        StatusCase{"timedOut", u"completed"_s, u"timed_out"_s, Status::failed},
        StatusCase{"cancelledWithoutStatus", std::nullopt, u"cancelled"_s, Status::cancelled},
        StatusCase{"actionRequired", u"completed"_s, u"action_required"_s, Status::actionRequired},
        StatusCase{"neutral", u"completed"_s, u"neutral"_s, Status::skipped},
        StatusCase{"stale", u"completed"_s, u"stale"_s, Status::skipped},
        StatusCase{"nothing", std::nullopt, std::nullopt, Status::queued},
        StatusCase{"completedAlone", u"completed"_s, std::nullopt, Status::skipped},
        StatusCase{"completedUnknownConclusion", u"completed"_s, u"exploded"_s, Status::skipped},
        StatusCase{"statusCaseMatters", u"Completed"_s, std::nullopt, Status::queued},
        StatusCase{"conclusionCaseMatters", u"completed"_s, u"Success"_s, Status::skipped},
        StatusCase{"unknownStatus", u"frozen"_s, std::nullopt, Status::queued}),
    testenv::caseName);

TEST(GitHubWorkflowRun, StatusNamesLabelsAndActivity)
{
    // Only the first three are active. A run that needs approval is not, although it has yet to be
    // acted on.
    const std::array<std::tuple<Status, const char16_t *, const char16_t *, bool>, 8> rows{{
        {Status::queued, u"queued", u"Queued", true},
        {Status::running, u"running", u"Running", true},
        {Status::waiting, u"waiting", u"Waiting", true},
        {Status::passed, u"passed", u"Passed", false},
        {Status::failed, u"failed", u"Failed", false},
        {Status::cancelled, u"cancelled", u"Cancelled", false},
        {Status::skipped, u"skipped", u"Skipped", false},
        {Status::actionRequired, u"actionRequired", u"Needs approval", false},
    }};
    for (const auto &[status, name, label, active] : rows) {
        EXPECT_EQ(kit::enumName(status), QString::fromUtf16(name));
        // The name must lead back to the same status, so each row tests both directions.
        EXPECT_EQ(kit::enumFromName<Status>(QString::fromUtf16(name)), status);
        EXPECT_EQ(WorkflowRun::label(status), QString::fromUtf16(label));
        EXPECT_EQ(WorkflowRun::isActive(status), active) << kit::enumName(status).toStdString();
    }
    // The service's own spelling is not an enum name; those words go through statusFrom instead.
    EXPECT_EQ(kit::enumFromName<Status>(u"action_required"_s), std::nullopt);
    EXPECT_EQ(kit::enumFromName<Status>(u"Running"_s), std::nullopt);
}

TEST(GitHubWorkflowRun, ShortRepositoryIsTheLastPiece)
{
    // Empty pieces are passed over, so "o/n/" gives "n". With no other piece, as in "//", the text
    // comes back whole.
    const std::array<std::pair<QString, QString>, 5> rows{{
        {u"o/n"_s, u"n"_s},
        {u"n"_s, u"n"_s},
        {u"o/n/"_s, u"n"_s},
        {u""_s, u""_s},
        {u"//"_s, u"//"_s},
    }};
    for (const auto &[repository, expected] : rows)
        EXPECT_EQ(WorkflowRun{.repository = repository}.shortRepository(), expected) << repository.toStdString();
}

} // namespace
