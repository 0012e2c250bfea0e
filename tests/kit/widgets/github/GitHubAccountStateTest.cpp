/*
 * Checks how a failed call to the command line tool is sorted into an account state, and when two
 * states are equal. The order of the tests in failure() is what the cases pin down: a timeout
 * first, then signs of a missing sign-in, then network trouble, and last the tool's own words.
 */
#include "kit/widgets/github/GitHubAccountState.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using State = kit::GitHubAccountState;
using Kind = State::Kind;

TEST(GitHubAccountState, FailuresAreEqualOnlyByTheirTexts)
{
    EXPECT_EQ(State(), State::of(Kind::unknown));
    EXPECT_EQ(State::failed(u"a"_s), State::failed(u"a"_s));
    EXPECT_NE(State::failed(u"a"_s), State::failed(u"b"_s));
    // The kind counts as well as the text, so a failure without words is not the unknown state.
    EXPECT_NE(State::failed(QString()), State::of(Kind::unknown));
    EXPECT_EQ(State::of(Kind::offline).message(), QString());
    EXPECT_EQ(State::of(Kind::signedOut).kindName(), u"signedOut"_s);
}

struct FailureCase {
    const char *name;
    int status;
    QString errors;
    bool timedOut;
    State expected;
};

class GitHubAccountFailure : public testing::TestWithParam<FailureCase> {};

// A timeout means offline even when the text speaks of a 401. Exit status 4 is enough for signed
// out without any text, and "dial tcp: HTTP 401" is signed out because sign-in is looked for
// before the network. Other text is trimmed and loses its leading "gh: ", so "\n  gh: boom  \n"
// becomes "boom". Markers match in any case, but the text shown keeps its own capitals.
TEST_P(GitHubAccountFailure, SortsTheCallIntoAState)
{
    const FailureCase &c = GetParam();
    EXPECT_EQ(State::failure(c.status, c.errors, c.timedOut), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GitHubAccountFailure,
    testing::Values(
        FailureCase{"timedOutAfter401", 1, u"HTTP 401: Bad credentials"_s, true, State::of(Kind::offline)},
        FailureCase{"exit4WithoutText", 4, u""_s, false, State::of(Kind::signedOut)},
        FailureCase{"http401InCapitals", 1, u"gh: HTTP 401 (https://api.github.com/user)"_s, false, State::of(Kind::signedOut)},
        FailureCase{"badCredentialsAnyCase", 1, u"Bad Credentials"_s, false, State::of(Kind::signedOut)},
        FailureCase{"signInBeatsNetwork", 1, u"dial tcp: HTTP 401"_s, false, State::of(Kind::signedOut)},
        FailureCase{"dialTcpAnywhere", 1, u"Get \"https://x\": DIAL TCP 1.2.3.4:443"_s, false, State::of(Kind::offline)},
        FailureCase{"lastMarker", 2, u"context deadline exceeded"_s, false, State::of(Kind::offline)},
        FailureCase{"otherText", 1, u"\n  gh: boom  \n"_s, false, State::failed(u"boom"_s)},
        FailureCase{"blank", 1, u" \n\t"_s, false, State::failed(u"GitHub CLI stopped without saying why"_s)},
        FailureCase{"textNotLowerCased", 1, u"Not Found (HTTP 404)"_s, false, State::failed(u"Not Found (HTTP 404)"_s)}),
    testenv::caseName);

} // namespace
