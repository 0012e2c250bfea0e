/*
 * Judges pairs of versions twice: whether the candidate is newer, and whether the update is
 * allowed. Being newer is necessary but not enough, as the step from 1.9 to 2.0 shows. A last test
 * pins the update channel's name.
 */
#include "kit/system/UpdatePolicy.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

struct PolicyCase {
    const char16_t *current;
    const char16_t *candidate;
    bool newer;
    bool allowed;
};

// GoogleTest finds this by argument type and prints the versions as text in place of the raw
// struct.
void PrintTo(const PolicyCase &row, std::ostream *out)
{
    *out << QString::fromUtf16(row.current).toStdString() << " to " << QString::fromUtf16(row.candidate).toStdString();
}

class UpdatePolicyTable : public testing::TestWithParam<PolicyCase> {};

TEST_P(UpdatePolicyTable, JudgesTheCandidate)
{
    const PolicyCase &c = GetParam();
    // The two calls take their versions in opposite order: the candidate comes first here, the
    // current version first below.
    EXPECT_EQ(kit::UpdatePolicy::isNewer(QStringView(c.candidate), QStringView(c.current)), c.newer);
    EXPECT_EQ(kit::UpdatePolicy::allowsUpdate(QStringView(c.current), QStringView(c.candidate)), c.allowed);
}

// Parts compare as numbers, so 1.10 follows 1.9, and a missing part counts as zero, so 1.2 equals
// 1.2.0. Unreadable text on either side gives false for both answers.
INSTANTIATE_TEST_SUITE_P(Versions, UpdatePolicyTable,
                         testing::Values(PolicyCase{u"1.2.0", u"1.2", false, false},
                                         PolicyCase{u"garbage", u"1.3", false, false},
                                         PolicyCase{u"1.3", u"garbage", false, false},
                                         PolicyCase{u"1.9", u"2.0", true, false},
                                         PolicyCase{u"1.9", u"1.10", true, true},
                                         PolicyCase{u"1.2", u"1.2", false, false},
                                         PolicyCase{u"1.2-beta", u"1.2", true, true},
                                         PolicyCase{u"1.3", u"1.2", false, false}), testenv::caseName);

} // namespace

TEST(UpdateChannel, IsTheBrandsChannel)
{
    EXPECT_EQ(QString(kit::UpdateChannel::current), QStringLiteral("pellmar"));
}
