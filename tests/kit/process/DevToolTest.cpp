/*
 * Exercises how a command-line tool is found, given its environment and run. The search is checked
 * against files made in a fresh folder, the environment against a table of base variables,
 * overrides and the expected map. The run tests start real system programs, first with a call that
 * waits for the result, then with one that returns at once and answers through a callback. That
 * callback needs a living context object and a turning event loop, so those tests wait with Qt's
 * event-processing helpers.
 */
#include "kit/process/DevTool.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using Overrides = QMap<QString, std::optional<QString>>;
using kit::DevTool::Environment;

TEST(DevTool, FirstExecutableTakesTheFirstExecutableFile)
{
    const QString folder = testenv::freshFolder(u"tools"_s);
    const QString plain = folder + u"/plain"_s;
    const QString tool = folder + u"/tool"_s;
    const QString later = folder + u"/later"_s;
    ASSERT_TRUE(testenv::writeFile(plain, "x"));
    for (const QString &path : {tool, later}) {
        ASSERT_TRUE(testenv::writeFile(path, "#!/bin/sh\n"));
        // The execute right is added by hand here; plain goes without it and must be passed over
        // although it exists.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner);
    }

    EXPECT_EQ(kit::DevTool::firstExecutable({}), std::nullopt);
    // A folder normally carries execute bits too, so a check of the permission alone would accept
    // it.
    EXPECT_EQ(kit::DevTool::firstExecutable({plain, folder, folder + u"/missing"_s}), std::nullopt);
    // Both tool and later qualify, so the order of the list decides.
    EXPECT_EQ(kit::DevTool::firstExecutable({folder + u"/missing"_s, plain, tool, later}), tool);
}

struct EnvironmentCase {
    const char *name;
    Environment base;
    // A value sets or replaces the variable and nullopt removes it; removing one that the base
    // lacks changes nothing.
    Overrides overrides;
    Environment expected;
};

class DevToolEnvironment : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(DevToolEnvironment, AppliesOverridesThenCompletesTheSearchPath)
{
    const EnvironmentCase &c = GetParam();
    EXPECT_EQ(kit::DevTool::environment(c.base, c.overrides), c.expected);
}

// Overrides come before the completion: PATH overridden to /x ends as
// /x:/opt/homebrew/bin:/usr/local/bin, and a removed PATH gets the same fallback as one that was
// never set. Folders already listed keep their places and the lacking ones go to the end, so
// /usr/local/bin:/usr/bin gains just /opt/homebrew/bin. Entries are compared as text, so
// /usr/local/bin/ does not count as /usr/local/bin, and an empty entry is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, DevToolEnvironment,
    testing::Values(
        EnvironmentCase{"noPath", {}, {}, {{u"PATH"_s, u"/usr/bin:/bin:/usr/sbin:/sbin:/opt/homebrew/bin:/usr/local/bin"_s}}},
        EnvironmentCase{"oneAlreadyThere",
                        {{u"PATH"_s, u"/usr/local/bin:/usr/bin"_s}},
                        {},
                        {{u"PATH"_s, u"/usr/local/bin:/usr/bin:/opt/homebrew/bin"_s}}},
        EnvironmentCase{"bothThere",
                        {{u"PATH"_s, u"/opt/homebrew/bin::/usr/local/bin"_s}},
                        {},
                        {{u"PATH"_s, u"/opt/homebrew/bin::/usr/local/bin"_s}}},
        EnvironmentCase{"trailingSlashIsAnotherFolder",
                        {{u"PATH"_s, u"/usr/local/bin/"_s}},
                        {},
                        {{u"PATH"_s, u"/usr/local/bin/:/opt/homebrew/bin:/usr/local/bin"_s}}},
        EnvironmentCase{"overridesSetAndRemove",
                        {{u"PATH"_s, u"/opt/homebrew/bin:/usr/local/bin"_s}, {u"SECRET"_s, u"1"_s}},
                        {{u"SECRET"_s, std::nullopt}, {u"DOCKER_CLI_HINTS"_s, u"false"_s}, {u"ABSENT"_s, std::nullopt}},
                        {{u"PATH"_s, u"/opt/homebrew/bin:/usr/local/bin"_s}, {u"DOCKER_CLI_HINTS"_s, u"false"_s}}},
        EnvironmentCase{"overriddenPathIsCompletedToo",
                        {{u"PATH"_s, u"/usr/local/bin:/opt/homebrew/bin"_s}},
                        {{u"PATH"_s, u"/x"_s}},
                        {{u"PATH"_s, u"/x:/opt/homebrew/bin:/usr/local/bin"_s}}},
        EnvironmentCase{"pathRemovedFallsBack",
                        {{u"PATH"_s, u"/x"_s}},
                        {{u"PATH"_s, std::nullopt}},
                        {{u"PATH"_s, u"/usr/bin:/bin:/usr/sbin:/sbin:/opt/homebrew/bin:/usr/local/bin"_s}}}),
    testenv::caseName);

TEST(DevTool, RunRepairsErrorTextButKeepsOutputBytes)
{
    // The shell's printf turns \377 into the byte 0xFF, which cannot occur in valid UTF-8.
    const auto run = kit::DevTool::run(u"/bin/sh"_s, {u"-c"_s, u"printf 'a\\377b'; printf 'bad \\377 byte' >&2; exit 1"_s},
                                       std::nullopt, std::nullopt, 20);
    ASSERT_TRUE(run);
    EXPECT_EQ(run->status, 1);
    EXPECT_FALSE(run->succeeded());
    // The literal is split because \xffb would be read as one hexadecimal escape.
    EXPECT_EQ(run->output, QByteArray("a\xff" "b"));
    EXPECT_EQ(run->errors, u"bad \uFFFD byte"_s);
    EXPECT_EQ(run->text(), u"a\uFFFDb"_s);

    EXPECT_FALSE(kit::DevTool::run(u"/no/such/tool"_s, {}, std::nullopt, std::nullopt, 5));
    // A tool that cannot start gives no run at all, while one stopped at its limit gives a run
    // marked as timed out; a caller has to tell the two apart.
    const auto late = kit::DevTool::run(u"/bin/sleep"_s, {u"30"_s}, std::nullopt, std::nullopt, 0.2);
    ASSERT_TRUE(late);
    EXPECT_TRUE(late->timedOut);
    EXPECT_FALSE(late->succeeded());
}

TEST(DevTool, RunInBackgroundAnswersOnTheContextOnlyWhileItLives)
{
    QObject context;
    // The outer optional tells whether the callback came, the inner one whether the tool gave a
    // run.
    std::optional<std::optional<kit::DevTool::Run>> answer;
    kit::DevTool::runInBackground(u"/bin/echo"_s, {u"hi"_s}, std::nullopt, 10, &context,
                                  [&answer](std::optional<kit::DevTool::Run> run) { answer = std::move(run); });
    EXPECT_FALSE(answer) << "the answer comes later, not during the call";
    ASSERT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 20000));
    ASSERT_TRUE(*answer);
    EXPECT_EQ((*answer)->output, "hi\n");

    bool called = false;
    {
        // This context is gone at the closing brace, while the tool is still sleeping; the flag
        // lives outside the block so that a late callback could still be seen.
        QObject shortLived;
        kit::DevTool::runInBackground(u"/bin/sleep"_s, {u"0.2"_s}, std::nullopt, 10, &shortLived,
                                      [&called](std::optional<kit::DevTool::Run>) { called = true; });
    }
    // The tool needs 0.2 s, so 0.6 s of event processing leaves room for a wrong answer to arrive.
    QTest::qWait(600);
    EXPECT_FALSE(called);
}

} // namespace
