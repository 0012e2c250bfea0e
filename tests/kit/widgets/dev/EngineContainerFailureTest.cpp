/*
 * Feeds engine error texts to EngineContainerFailure::fromErrorText and compares the two results a
 * widget can use: one short line and the complete text. Each table row runs as a separate test
 * through the one parameterized body.
 */
#include "kit/widgets/dev/EngineContainerFailure.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct FailureCase {
    const char *name;
    QString errorText;
    QString shortText;
    QString full;
};

class EngineContainerFailureText : public testing::TestWithParam<FailureCase> {};

TEST_P(EngineContainerFailureText, GivesOneLineAndAllLines)
{
    const FailureCase &c = GetParam();
    const kit::EngineContainerFailure failure = kit::EngineContainerFailure::fromErrorText(c.errorText);
    EXPECT_EQ(failure.shortText, c.shortText);
    EXPECT_EQ(failure.full, c.full);
}

// Exactly 50 characters. The expected short text swaps the first letter for a capital C and takes
// the other 49 from mid(1).
const QString fifty = u"container is marked for removal and cannot be used"_s;

// The short text drops the leading labels and keeps the last cause of a colon chain, but "no such"
// is too short alone, so the part before it stays. Blank input, even a lone U+2028, gives the
// fallback sentence in both fields. The full text keeps its lines, with \r\n turned into \n and
// outer spaces trimmed.
INSTANTIATE_TEST_SUITE_P(
    Cases, EngineContainerFailureText,
    testing::Values(
        FailureCase{"daemonPrefix", u"Error response from daemon: "_s + fifty, u"C"_s + fifty.mid(1),
                    u"Error response from daemon: "_s + fifty},
        FailureCase{"empty", u""_s, u"Docker didn’t say why"_s, u"Docker didn’t say why"_s},
        FailureCase{"blankLines", u" \t\r\n  \u2028"_s, u"Docker didn’t say why"_s, u"Docker didn’t say why"_s},
        FailureCase{"lastCauseOfALongChain",
                    u"Error: failed to start containers: abc123: driver failed programming external connectivity\r\n"
                    "  second line \n"_s,
                    u"Driver failed programming external connectivity"_s,
                    u"Error: failed to start containers: abc123: driver failed programming external connectivity\n"
                    "second line"_s},
        FailureCase{"shortLastCauseKept", u"error: something went wrong while starting this one: no such"_s,
                    u"Something went wrong while starting this one: no such"_s,
                    u"error: something went wrong while starting this one: no such"_s}),
    testenv::caseName);

} // namespace
