/*
 * Feeds sequences of check results into an endpoint's health record and compares the verdict, the
 * moment the present state began and the latency samples. Results arrive in time order, and the
 * window passed with each one decides whether a silence was short enough to continue the state
 * before it. An offline result says nothing about the endpoint itself, so it hides the verdict
 * without ending the run.
 */
#include "kit/widgets/dev/health/EndpointHealth.h"

#include <gtest/gtest.h>

using kit::EndpointCheckFailure;
using kit::EndpointCheckResult;
using kit::EndpointHealth;
using kit::EndpointVerdict;

namespace {

// In seconds: results up to and including this far apart belong to one run.
constexpr double window = 180;
const kit::Date t0{726000000};

EndpointCheckResult answer(double at, int status, double latency = 0.05)
{
    return {.date = t0.adding(at), .status = status, .latency = latency, .failure = std::nullopt};
}

EndpointCheckResult failed(double at, EndpointCheckFailure failure)
{
    return {.date = t0.adding(at), .status = std::nullopt, .latency = std::nullopt, .failure = failure};
}

struct HealthRun {
    const char *name;
    std::vector<EndpointCheckResult> results;
    EndpointVerdict verdict;
    std::optional<double> since; // seconds after t0
    // One entry per result. A down answer leaves an empty entry even if it carried a latency: the
    // 500 in upUpDown has 0.05 s but is kept as nullopt.
    std::vector<std::optional<double>> latencies;
};

TEST(EndpointHealth, FoldsRunsOfResults)
{
    // With a window of 180, answers at 0 and 181 restart the state at 181, while answers at 0 and
    // 180 keep it at 0. In offlineBetween the real answers are 120 s apart, so the state still
    // dates from 0.
    const HealthRun runs[] = {
        {"firstUp", {answer(0, 200, 0.1)}, EndpointVerdict::up, 0, {0.1}},
        {"upUpDown", {answer(0, 200, 0.1), answer(60, 204, 0.2), answer(120, 500)}, EndpointVerdict::down, 120,
         {0.1, 0.2, std::nullopt}},
        {"askingForCredentialsIsUp", {answer(0, 401, 0.3), answer(60, 403, 0.4)}, EndpointVerdict::up, 0, {0.3, 0.4}},
        {"failureIsDown", {answer(0, 200, 0.1), failed(60, EndpointCheckFailure::refused)}, EndpointVerdict::down, 60,
         {0.1, std::nullopt}},
        {"gapBeyondWindow", {answer(0, 200, 0.1), answer(181, 200, 0.1)}, EndpointVerdict::up, 181, {0.1, 0.1}},
        {"gapOfExactlyTheWindow", {answer(0, 200, 0.1), answer(180, 200, 0.1)}, EndpointVerdict::up, 0, {0.1, 0.1}},
        {"offlineBetween",
         {answer(0, 200, 0.1), failed(60, EndpointCheckFailure::offline), answer(120, 200, 0.1)},
         EndpointVerdict::up,
         0,
         {0.1, std::nullopt, 0.1}},
        {"offlineNow", {answer(0, 200, 0.1), failed(60, EndpointCheckFailure::offline)}, EndpointVerdict::unknown, 0,
         {0.1, std::nullopt}},
        {"offlineFirst", {failed(0, EndpointCheckFailure::offline)}, EndpointVerdict::unknown, std::nullopt, {std::nullopt}},
    };
    for (const HealthRun &run : runs) {
        EndpointHealth health;
        for (const EndpointCheckResult &result : run.results)
            health.record(result, window);
        EXPECT_EQ(kit::verdictOf(health), run.verdict) << run.name;
        EXPECT_EQ(health.since, run.since ? std::optional(t0.adding(*run.since)) : std::nullopt) << run.name;
        EXPECT_EQ(health.latencies, QList<std::optional<double>>(run.latencies.begin(), run.latencies.end())) << run.name;
    }
}

TEST(EndpointHealth, OfflineKeepsTheLastRealAnswer)
{
    EndpointHealth health;
    health.record(answer(0, 200), window);
    health.record(failed(30, EndpointCheckFailure::offline), window);
    EXPECT_TRUE(health.offline);
    // Holds the last result that was not offline, whereas verdictOf gives the state to show, which
    // is unknown while offline.
    EXPECT_EQ(health.verdict, answer(0, 200));
}

TEST(EndpointHealth, KeepsTheLastTwentySamples)
{
    EndpointHealth health;
    // The latency equals the index, so after 21 records the missing value 1 shows that the oldest
    // sample was dropped, leaving 2 to 21.
    for (int i = 1; i <= 21; ++i)
        health.record(answer(i, 200, i), window);
    ASSERT_EQ(health.latencies.size(), EndpointHealth::sampleLimit);
    EXPECT_EQ(health.latencies.first(), 2.0);
    EXPECT_EQ(health.latencies.last(), 21.0);
}

TEST(EndpointVerdict, LabelsAndStartingValues)
{
    EXPECT_EQ(kit::verdictOf(std::nullopt), EndpointVerdict::checking);
    // A record that has received nothing counts like no record at all.
    EXPECT_EQ(kit::verdictOf(EndpointHealth{}), EndpointVerdict::checking);
    const EndpointHealth fresh;
    EXPECT_FALSE(fresh.verdict || fresh.since || fresh.offline || !fresh.latencies.isEmpty());
    EXPECT_EQ(kit::label(EndpointVerdict::checking), QStringLiteral("Checking"));
    EXPECT_EQ(kit::label(EndpointVerdict::up), QStringLiteral("Up"));
    EXPECT_EQ(kit::label(EndpointVerdict::down), QStringLiteral("Down"));
    EXPECT_EQ(kit::label(EndpointVerdict::unknown), QStringLiteral("Not known"));
}

} // namespace
