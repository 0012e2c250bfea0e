/*
 * Checks how a start is classed as opened by the user, as a login or as a relaunch, from a stored
 * mark, the launch event and the time of the login. The rule is first tested by itself on ages in
 * seconds; the detection tests then supply the same signs through stored defaults, an environment
 * and a fake login. A fresh mark wins over the launch event, and that event counts without a login
 * item. Reading uses signs up: the mark and the autostart variable are gone afterwards.
 */
#include "kit/system/LaunchReason.h"
#include "platform/fake/FakeConsoleLogin.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kit::Date;
using kit::LaunchEvent;
using kit::LaunchReason;
using kit::LoginItem;

namespace {

// A fixed moment, so that ages right at a limit don't depend on how fast the test runs.
const Date now{800'000'000};

// markAge and sinceLogin are seconds before now: a negative value lies in the future, an empty one
// means that the sign is absent.
struct DecideCase {
    const char *name;
    LaunchEvent event;
    std::optional<double> markAge;
    LoginItem loginItem;
    std::optional<double> sinceLogin;
    LaunchReason expected;
};

class LaunchReasonDecide : public testing::TestWithParam<DecideCase> {};

TEST_P(LaunchReasonDecide, FirstMatchingRuleWins)
{
    const DecideCase &c = GetParam();
    const auto ago = [](std::optional<double> seconds) -> std::optional<Date> {
        if (!seconds)
            return std::nullopt;
        return now.adding(-*seconds);
    };
    EXPECT_EQ(kit::launch::decide(c.event, ago(c.markAge), c.loginItem, ago(c.sinceLogin), now),
              c.expected);
}

// Every ordered comparison with NaN is false, so a check that only rejects values outside the
// limits would let it through.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
using enum LaunchEvent;
using enum LoginItem;

// The mark counts from 5 seconds ahead up to, but not including, 120 seconds old: 119.9 is a
// relaunch, 120 is not. A login 10 seconds ago counts only with the login item enabled, and one 90
// seconds ago or 2 seconds ahead doesn't count at all. A mark outside its limits doesn't end the
// decision; the other signs are still asked.
INSTANTIATE_TEST_SUITE_P(
    Signs, LaunchReasonDecide,
    testing::Values(DecideCase{"markJustInside", ordinary, 119.9, disabled, {}, LaunchReason::relaunch},
                    DecideCase{"markAtTheLimit", ordinary, 120, disabled, {}, LaunchReason::opened},
                    DecideCase{"markFiveSecondsAhead", ordinary, -5, disabled, {}, LaunchReason::relaunch},
                    DecideCase{"markTooFarAhead", ordinary, -5.1, disabled, {}, LaunchReason::opened},
                    DecideCase{"markBeatsLoginEvent", loginItem, 30, disabled, {}, LaunchReason::relaunch},
                    DecideCase{"oldMarkFallsThroughToLoginEvent", loginItem, 500, disabled, {}, LaunchReason::login},
                    DecideCase{"markNotANumber", ordinary, nan, disabled, {}, LaunchReason::opened},
                    DecideCase{"recentLoginWithoutLoginItem", ordinary, {}, disabled, 10, LaunchReason::opened},
                    DecideCase{"recentLoginWithLoginItem", ordinary, {}, enabled, 10, LaunchReason::login},
                    DecideCase{"loginNinetySecondsAgo", ordinary, {}, enabled, 90, LaunchReason::opened},
                    DecideCase{"loginInTheFuture", ordinary, {}, enabled, -2, LaunchReason::opened},
                    DecideCase{"loginNotANumber", ordinary, {}, enabled, nan, LaunchReason::opened},
                    DecideCase{"nothing", ordinary, {}, enabled, {}, LaunchReason::opened}), testenv::caseName);

class LaunchReasonDetect : public testing::Test {
protected:
    kit::UserDefaults defaults = kit::UserDefaults::atPath(testenv::freshFolder() + u"/app.orlanthe.vavi.conf"_s);
    QProcessEnvironment environment;
    platform::FakeConsoleLogin consoleLogin;
};

} // namespace

TEST_F(LaunchReasonDetect, MarkCountsOnceAndIsRemoved)
{
    // 30 seconds old, well inside the limit of 120.
    kit::launch::markRelaunch(defaults, now.adding(-30));
    // A fresh reader of the same file sees the mark as a date.
    auto reread = kit::UserDefaults::atPath(defaults.filePath());
    EXPECT_EQ(kit::launch::detect(disabled, reread, now, environment, consoleLogin), LaunchReason::relaunch);
    EXPECT_FALSE(reread.contains(kit::launch::relaunchMarkKey));
    // The time is the same as in the first call, so only the removal of the mark explains the
    // other result.
    EXPECT_EQ(kit::launch::detect(disabled, reread, now, environment, consoleLogin), LaunchReason::opened);
}

TEST_F(LaunchReasonDetect, MarkOfTheWrongTypeIsIgnoredAndStillRemoved)
{
    // As a date, the number would be a mark 10 seconds old and count as a relaunch, so its type
    // alone rules it out.
    for (const QVariant &stored : {QVariant(u"2026-12-13T16:00:00Z"_s), QVariant(now.secondsSinceReference - 10)}) {
        defaults.setValue(kit::launch::relaunchMarkKey, stored);
        // Writes the value to the file, because the next reader goes by the file and not by this
        // object.
        defaults.sync();
        auto reread = kit::UserDefaults::atPath(defaults.filePath());
        EXPECT_EQ(kit::launch::detect(disabled, reread, now, environment, consoleLogin), LaunchReason::opened);
        EXPECT_FALSE(reread.contains(kit::launch::relaunchMarkKey));
    }
}

TEST_F(LaunchReasonDetect, AutostartAndRecentLoginCountAsLogin)
{
    environment.insert(u"DESKTOP_AUTOSTART_ID"_s, u"10d3a2b"_s);
    // The login item is disabled and no login date is set, so the variable alone decides.
    EXPECT_EQ(kit::launch::detect(disabled, defaults, now, environment, consoleLogin), LaunchReason::login);

    // Left in place, the variable would answer login for each of the cases below and hide the
    // login date.
    environment.clear();
    consoleLogin.setDate(now.adding(-10));
    EXPECT_EQ(kit::launch::detect(enabled, defaults, now, environment, consoleLogin), LaunchReason::login);
    EXPECT_EQ(kit::launch::detect(disabled, defaults, now, environment, consoleLogin), LaunchReason::opened);
    consoleLogin.setDate(now.adding(-90));
    EXPECT_EQ(kit::launch::detect(enabled, defaults, now, environment, consoleLogin), LaunchReason::opened);
}

TEST(LaunchReason, TheAutostartSignIsReadOnceAndNotPassedOn)
{
    // Changes the environment of the test process itself, which the call below has to clear again.
    qputenv("DESKTOP_AUTOSTART_ID", "10d3a2b");
    const QProcessEnvironment environment = kit::launch::takeLaunchEnvironment();
    EXPECT_EQ(kit::launch::launchEvent(environment), kit::LaunchEvent::loginItem);
    // Child processes inherit the environment, so a variable left behind would make a program
    // started from here look like a login launch.
    EXPECT_FALSE(qEnvironmentVariableIsSet("DESKTOP_AUTOSTART_ID"));
    EXPECT_EQ(kit::launch::launchEvent(QProcessEnvironment::systemEnvironment()), kit::LaunchEvent::ordinary);
}

TEST(LaunchReason, QuietReasonsAndNames)
{
    EXPECT_FALSE(kit::isQuiet(LaunchReason::opened));
    EXPECT_TRUE(kit::isQuiet(LaunchReason::login));
    EXPECT_TRUE(kit::isQuiet(LaunchReason::relaunch));
    // Names need exact case, unlike the flag values further down, where "TRUE" and "Yes" count.
    EXPECT_EQ(kit::enumFromName<LaunchReason>(u"relaunch"), LaunchReason::relaunch);
    EXPECT_EQ(kit::enumFromName<LaunchReason>(u"Relaunch"), std::nullopt);
}

TEST(LaunchReason, ArgumentFlagTakesOnlyYesTrueAndOne)
{
    // The name is looked up without its dash, and the value is the argument that follows it.
    const auto flag = [](const QString &value) {
        return kit::launch::launchArgumentFlag({u"pellmar-clipboard"_s, u"-Probe"_s, value}, u"Probe"_s);
    };
    for (const QString &value : {u"yes"_s, u"TRUE"_s, u"1"_s, u"Yes"_s})
        EXPECT_TRUE(flag(value)) << value.toStdString();
    // Whatever isn't on the accepted list is false, including "on" and an empty value.
    for (const QString &value : {u"no"_s, u"0"_s, u"on"_s, u""_s})
        EXPECT_FALSE(flag(value)) << value.toStdString();
    EXPECT_FALSE(kit::launch::launchArgumentFlag({u"pellmar-clipboard"_s}, u"Probe"_s));
    // With the flag as the last argument there is no value to read, which counts as false.
    EXPECT_FALSE(kit::launch::launchArgumentFlag({u"pellmar-clipboard"_s, u"-Probe"_s}, u"Probe"_s));
}
