/*
 * Exercises a share of the keep-awake session on a document file, with a fake clock and a
 * scheduler moved by hand. Starting, stopping or changing the mode writes the document, and
 * session() follows what is stored there, also when another application wrote it. The revision in
 * the file counts the writes while `told` collects the announcements, so the tests can tell one
 * from the other. Sessions that have ended or belong to another boot are removed from the
 * document.
 */
#include "kit/widgets/focus/KeepAwakeShare.h"

#include "tests/kit/widgets/focus/KeepAwakeSurroundings.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::SharedKeepAwake;
using Mode = SharedKeepAwake::Mode;
using Session = SharedKeepAwake::Session;

class KeepAwakeShareTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        share = env.makeShare();
        share->setOnChange([this](const std::optional<Session> &session) { told.append(session); });
    }

    // Read from the file itself, and 0 while there is none. Each write adds one, so the tests use
    // it to see whether a call wrote.
    qint64 revision() const
    {
        QFile file(env.filePath());
        if (!file.open(QIODevice::ReadOnly))
            return 0;
        return QJsonDocument::fromJson(file.readAll()).object().value("revision"_L1).toInteger();
    }

    KeepAwakeSurroundings env;
    std::unique_ptr<kit::KeepAwakeShare> share;
    QList<std::optional<Session>> told;
};

TEST_F(KeepAwakeShareTest, StartWithoutMinutesLastsWithoutTimer)
{
    share->start(std::nullopt, Mode::system);
    const Session expected{.mode = Mode::system, .startedAt = env.clock.now(), .bootTime = *env.boot};
    EXPECT_EQ(share->session(), expected);
    EXPECT_EQ(env.document->value().session, expected);
    EXPECT_FALSE(share->hasEndTimer());
    EXPECT_EQ(told, (QList<std::optional<Session>>{expected}));
    share->refresh();
    EXPECT_EQ(told.size(), 1);
}

TEST_F(KeepAwakeShareTest, StartStoresTheStartAsBootWhenTheBootIsUnknown)
{
    // The share gets the boot time through a callback that reads env.boot, so clearing it after
    // SetUp still takes effect.
    env.boot.reset();
    share->start(5, Mode::display);
    ASSERT_TRUE(share->session().has_value());
    EXPECT_EQ(share->session()->bootTime, env.clock.now());
}

TEST_F(KeepAwakeShareTest, StartOfNoMinutesIsWrittenAndVoidedAtOnce)
{
    share->start(0, Mode::display);
    // One write stores the session and a second removes it, because its end is its start.
    // session() is empty before and after, so nothing is announced.
    EXPECT_EQ(revision(), 2);
    EXPECT_EQ(share->session(), std::nullopt);
    EXPECT_EQ(env.document->value().session, std::nullopt);
    EXPECT_TRUE(told.isEmpty());
}

TEST_F(KeepAwakeShareTest, SessionEndsJustAfterItsEnd)
{
    share->start(10, Mode::display);
    EXPECT_EQ(share->endsAt(), env.clock.now().adding(600));
    // The end is 600 s away, and the timer comes a little later, between 600.09 and 600.11 s. The
    // start and the end make the two announcements.
    env.scheduler.advance(600.09);
    EXPECT_TRUE(share->session().has_value());
    env.scheduler.advance(0.02);
    EXPECT_EQ(share->session(), std::nullopt);
    EXPECT_EQ(env.document->value().session, std::nullopt);
    EXPECT_EQ(told.size(), 2);
}

TEST_F(KeepAwakeShareTest, ClockSetPastTheEndEndsItAndSetBackRearms)
{
    share->start(10, Mode::display);
    env.clock.advance(-3600);
    env.clockChanges.set();
    EXPECT_TRUE(share->hasEndTimer());
    EXPECT_TRUE(share->session().has_value());
    // With the clock an hour back the end lies 3600 + 600 s ahead, so the timer had to be set anew
    // for that distance.
    env.scheduler.advance(3600 + 600.2);
    EXPECT_EQ(share->session(), std::nullopt);

    share->start(10, Mode::display);
    env.clock.advance(601);
    env.clockChanges.set();
    EXPECT_EQ(share->session(), std::nullopt);
    EXPECT_FALSE(share->hasEndTimer());
}

TEST_F(KeepAwakeShareTest, SetModeWritesOnlyForItsOwnRunningSession)
{
    share->setMode(Mode::system);
    EXPECT_EQ(revision(), 0);

    share->start(std::nullopt, Mode::display);
    share->setMode(Mode::display);
    EXPECT_EQ(revision(), 1);
    share->setMode(Mode::system);
    EXPECT_EQ(revision(), 2);
    EXPECT_EQ(share->session()->mode, Mode::system);

    // Another application starts its own session; this one has not heard of it yet.
    platform::FakeNotificationCenter elsewhere;
    // This document has a notification center of its own, so no notice of its write reaches the
    // share.
    kit::SharedDocument<SharedKeepAwake> other(env.folder, QString(SharedKeepAwake::documentName), SharedKeepAwake{},
                                               elsewhere, env.clock);
    // A start one second later keeps this session distinct from the share's own. setMode then
    // finds it in the file, leaves the revision at 3 and takes the session over unchanged.
    const Session theirs = Session::make(std::nullopt, Mode::system, env.clock.now().adding(1), *env.boot);
    ASSERT_TRUE(other.update([&](SharedKeepAwake &value) { value.session = theirs; }));
    share->setMode(Mode::display);
    EXPECT_EQ(revision(), 3);
    EXPECT_EQ(share->session(), theirs);
}

TEST_F(KeepAwakeShareTest, StopIfNoOtherAppLooksOnlyAtOtherProcesses)
{
    struct Row {
        const char *name;
        QList<std::pair<QString, qint64>> running;
        bool stops;
    };
    // own + 1 is merely an id that differs from this process's; the fake family keeps the list, so
    // no such process has to run.
    const qint64 own = QCoreApplication::applicationPid();
    const Row rows[] = {
        {"nothing runs", {}, true},
        {"only this process", {{u"app.orlanthe.vavi"_s, own}}, true},
        {"another of the maker's", {{u"app.orlanthe.ostrel"_s, own + 1}}, false},
        {"someone else's", {{u"org.example.editor"_s, own + 1}}, true},
    };
    for (const Row &row : rows) {
        KeepAwakeSurroundings here;
        for (const auto &[identifier, process] : row.running)
            here.family.run(identifier, process);
        const auto mine = here.makeShare();
        mine->start(std::nullopt, Mode::display);
        mine->stopIfNoOtherApp();
        EXPECT_EQ(mine->session().has_value(), !row.stops) << row.name;
    }
}

TEST_F(KeepAwakeShareTest, DeadStoredSessionsAreRemovedAndOthersKept)
{
    struct Row {
        const char *name;
        const char *session;
        bool kept;
    };
    // The surroundings' boot time is 725990000: a stored boot 10000 s away counts as another boot,
    // one 30 s away as the same. The third session ended at 725999000 + 60, which is already past.
    // "System" with a capital is no known mode and is read as display.
    const Row rows[] = {
        {"without boot time", R"({"mode":"system","startedAt":726000000})", false},
        {"from another boot", R"({"mode":"system","startedAt":726000000,"bootTime":725980000})", false},
        {"ended", R"({"mode":"system","startedAt":725999000,"bootTime":725990000,"minutes":1,"until":725999060})", false},
        {"running", R"({"mode":"System","startedAt":726000000,"bootTime":725990030})", true},
    };
    for (const Row &row : rows) {
        KeepAwakeSurroundings here;
        QFile file(here.filePath());
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"({"revision":4,"value":{"version":1,"session":)" + QByteArray(row.session) + "}}");
        file.close();
        // Opened again, because the surroundings opened their document before this file was
        // written.
        here.document = here.openDocument();
        const auto mine = here.makeShare();
        EXPECT_EQ(mine->session().has_value(), row.kept) << row.name;
        EXPECT_EQ(here.document->value().session.has_value(), row.kept) << row.name;
        if (row.kept) {
            EXPECT_EQ(mine->session()->mode, Mode::display) << row.name;
        }
    }
}

TEST_F(KeepAwakeShareTest, AnotherApplicationsStartAndStopArePublished)
{
    auto otherDocument = env.openDocument();
    const auto other = std::make_unique<kit::KeepAwakeShare>(*otherDocument, env.clock, [this] { return env.boot; },
                                                             env.family, env.scheduler, env.clockChanges, env.activity);
    other->start(30, Mode::system);
    // Both documents use one notification center, which holds notices back until they are
    // delivered here. `told` gets the other's start and this share's own stop.
    env.center.deliverPending();
    ASSERT_TRUE(share->session().has_value());
    EXPECT_EQ(share->session(), other->session());
    share->stop();
    env.center.deliverPending();
    EXPECT_EQ(other->session(), std::nullopt);
    EXPECT_EQ(told.size(), 2);
}

TEST_F(KeepAwakeShareTest, HugeMinutesAndBadFilesDoNoHarm)
{
    // The largest count of minutes still has to give a session with a timer instead of
    // overflowing, while a negative count is voided at once, as 0 is.
    share->start(std::numeric_limits<qint64>::max(), Mode::display);
    ASSERT_TRUE(share->session().has_value());
    EXPECT_TRUE(share->hasEndTimer());
    share->start(std::numeric_limits<qint64>::min(), Mode::display);
    EXPECT_EQ(share->session(), std::nullopt);

    QFile file(env.filePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(R"({"revision":40,"value":"awake"})");
    file.close();
    env.document->reload();
    share->start(1, Mode::system);
    EXPECT_TRUE(share->session().has_value());
}

} // namespace
