/*
 * Checks by table what text a failed endpoint check shows and whether it counts as transient, then
 * which HTTP statuses count as up.
 */
#include "kit/widgets/dev/health/EndpointCheckResult.h"

#include <gtest/gtest.h>

using kit::EndpointCheckFailure;

namespace {

TEST(EndpointCheckFailure, LabelsAndTransience)
{
    const struct {
        EndpointCheckFailure failure;
        const char *label;
        bool transient;
    } rows[] = {
        {EndpointCheckFailure::timedOut, "Timed out", false},
        {EndpointCheckFailure::noHost, "Host not found", true},
        {EndpointCheckFailure::refused, "Can\u2019t connect", true},
        {EndpointCheckFailure::lost, "Connection lost", true},
        {EndpointCheckFailure::insecure, "TLS error", false},
        {EndpointCheckFailure::plainHTTP, "Needs https", false},
        {EndpointCheckFailure::offline, "No connection", false},
        {EndpointCheckFailure::badResponse, "Bad response", false},
        {EndpointCheckFailure::other, "No answer", true},
    };
    for (const auto &row : rows) {
        // The labels are UTF-8 bytes, and one holds a typographic apostrophe, so they are decoded
        // as such.
        EXPECT_EQ(kit::label(row.failure), QString::fromUtf8(row.label));
        EXPECT_EQ(kit::isTransient(row.failure), row.transient) << row.label;
    }

}

TEST(EndpointCheckResult, UpMeansAnAnswerThatIsNoError)
{
    // 399 is the last of the redirect range and still up; 401 and 403 are up because a server that
    // asks for credentials does answer.
    for (int status : {200, 204, 301, 399, 401, 403})
        EXPECT_TRUE((kit::EndpointCheckResult{.status = status}.isUp())) << status;
    for (int status : {100, 400, 404, 405, 500, 503})
        EXPECT_FALSE((kit::EndpointCheckResult{.status = status}.isUp())) << status;
    // Without a status there was no answer, so this is not up.
    EXPECT_FALSE((kit::EndpointCheckResult{.failure = EndpointCheckFailure::refused}.isUp()));
}

} // namespace
