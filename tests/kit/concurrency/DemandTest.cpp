/*
 * Checks how kit::Demand merges the wants of several keyed views into one demand, and what each
 * set() reports: started, changed, stopped or none. The table-driven test feeds the same calls to
 * a demand that carries wants and to one that only knows yes or no, so both are held to one set of
 * expectations. A separate test looks at the stored wants themselves.
 */
#include "kit/concurrency/Demand.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <vector>

using kit::DemandChange;

namespace {

// One view's call: its key, what it wants (nothing: it lets go), and what the work is told.
struct DemandStep {
    const char *key;
    std::optional<QStringList> want;
    DemandChange change;
};

// The steps of a case run in order on the same demands, so each expected change depends on the
// steps before it.
struct DemandRules {
    const char *name;
    std::vector<DemandStep> steps;
    bool activeAtEnd;
};

// Two different wants, so that replacing one with the other counts as a change.
const QStringList aAndB{QStringLiteral("a"), QStringLiteral("b")};
const QStringList onlyA{QStringLiteral("a")};

class DemandRulesTest : public ::testing::TestWithParam<DemandRules> {};

// The rules, told with wants; a yes-or-no demand follows the same steps with every want the same.
TEST_P(DemandRulesTest, EachCallTellsTheWorkWhatChanged)
{
    kit::Demand<QStringList> demand;
    kit::Demand<> yesOrNo;
    // A failed step does not end the case; the key in the message tells which view's call went
    // wrong.
    for (const DemandStep &step : GetParam().steps) {
        const QString key = QLatin1StringView(step.key);
        EXPECT_EQ(demand.set(key, step.want), step.change) << step.key;
        // Without wants, a second view and a changed want are nothing the work sees.
        const DemandChange plain = yesOrNo.set(key, step.want.has_value());
        // Only "changed" is translated, to "none"; the other three must match. When v2 joins v1,
        // the demand with wants reports changed while the plain one, already active, reports none.
        EXPECT_EQ(plain, step.change == DemandChange::changed ? DemandChange::none : step.change) << step.key;
    }
    EXPECT_EQ(demand.active(), GetParam().activeAtEnd);
    EXPECT_EQ(yesOrNo.active(), GetParam().activeAtEnd);
}

// An empty {} in the want's place is an empty optional, so the view lets go; it is not an empty
// list. In lastOfManyStops, v2 joining with the want v1 already has still counts as changed, only
// v1 leaving last stops the work, and a view coming back afterwards starts it again.
INSTANTIATE_TEST_SUITE_P(
    Cases, DemandRulesTest,
    ::testing::Values(
        DemandRules{"firstViewStartsLastStops", {{"v1", onlyA, DemandChange::started}, {"v1", {}, DemandChange::stopped}}, false},
        DemandRules{"letGoOfAKeyNeverHeld", {{"v1", {}, DemandChange::none}}, false},
        DemandRules{"sameWantAgain", {{"v1", onlyA, DemandChange::started}, {"v1", onlyA, DemandChange::none}}, true},
        DemandRules{"newWantOfTheSameView",
                    {{"v1", onlyA, DemandChange::started}, {"v1", aAndB, DemandChange::changed}}, true},
        DemandRules{"secondViewAddsItsWant",
                    {{"v1", onlyA, DemandChange::started}, {"v2", aAndB, DemandChange::changed}}, true},
        DemandRules{"aViewLeavingWhileAnotherStays",
                    {{"v1", onlyA, DemandChange::started},
                     {"v2", aAndB, DemandChange::changed},
                     {"v1", {}, DemandChange::changed},
                     {"v1", {}, DemandChange::none}},
                    true},
        DemandRules{"lastOfManyStops",
                    {{"v1", onlyA, DemandChange::started},
                     {"v2", onlyA, DemandChange::changed},
                     {"v2", {}, DemandChange::changed},
                     {"v1", {}, DemandChange::stopped},
                     {"v2", onlyA, DemandChange::started}},
                    true}),
    testenv::caseName);

// Letting go removes only the caller's own entry: after v1 leaves, v2 keeps its full list,
// including the "a" that both had asked for.
TEST(Demand, WantsAreEachViewsOwn)
{
    kit::Demand<QStringList> demand;
    demand.set(QStringLiteral("v1"), onlyA);
    demand.set(QStringLiteral("v2"), aAndB);
    demand.set(QStringLiteral("v1"), std::nullopt);
    EXPECT_FALSE(demand.holds(QStringLiteral("v1")));
    // An assertion rather than an expectation, because the lookup on the next line needs the key
    // to be there.
    ASSERT_TRUE(demand.holds(QStringLiteral("v2")));
    EXPECT_EQ(demand.wants().at(QStringLiteral("v2")), aAndB);
    EXPECT_EQ(demand.wants().size(), 1U);
}

} // namespace
