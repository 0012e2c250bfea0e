/*
 * Reads the identity of running processes and checks that a signal goes out only while the
 * recorded identity still matches the live process. Sleeper children are the targets, so a refusal
 * shows in the child living on and a delivery in its end.
 */
#include "kit/widgets/dev/ProcessIdentity.h"

#include "tests/kit/widgets/dev/DevTestProcesses.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

using Sleeper = testenv::SleeperProcess;

TEST(ProcessIdentity, ReadsWhoAProcessIs)
{
    const std::optional<kit::ProcessIdentity> self = kit::ProcessIdentity::of(::getpid());
    ASSERT_TRUE(self);
    EXPECT_EQ(self->uid, ::getuid());
    EXPECT_GT(self->startTime, 0u);
    EXPECT_EQ(kit::ProcessIdentity::of(0), std::nullopt);
    EXPECT_EQ(kit::ProcessIdentity::of(-5), std::nullopt);
    // No process has a pid this large, so the lookup finds nothing.
    EXPECT_EQ(kit::ProcessIdentity::of(std::numeric_limits<qint32>::max()), std::nullopt);
}

TEST(ProcessIdentity, SignalsOnlyTheSameProcess)
{
    Sleeper changed;
    std::optional<kit::ProcessIdentity> record = kit::ProcessIdentity::of(changed.pid());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, u"sleep"_s);
    for (const auto &alter : std::initializer_list<std::function<void(kit::ProcessIdentity &)>>{
             [](kit::ProcessIdentity &r) { r.startTime += 1; }, [](kit::ProcessIdentity &r) { r.name = u"node"_s; }}) {
        kit::ProcessIdentity stale = *record;
        // One field differs per pass, so each of the two must be enough by itself to refuse.
        alter(stale);
        EXPECT_FALSE(stale.signal(SIGTERM));
    }
    EXPECT_FALSE(changed.process.waitForFinished(200)) << "the process lives on";

    EXPECT_FALSE((kit::ProcessIdentity{1, 0, 0, u"init"_s}.signal(SIGTERM)));
    EXPECT_TRUE(record->signal(SIGTERM));
    ASSERT_TRUE(changed.process.waitForFinished(10000));
    EXPECT_EQ(changed.process.exitStatus(), QProcess::CrashExit);

    Sleeper forced;
    ASSERT_TRUE(kit::ProcessIdentity::of(forced.pid())->signal(SIGKILL));
    ASSERT_TRUE(forced.process.waitForFinished(10000));
    // The record is unchanged and worked before, but its process has ended and been reaped, so
    // nothing matches it.
    EXPECT_FALSE(record->signal(SIGTERM)) << "gone";
}

} // namespace
