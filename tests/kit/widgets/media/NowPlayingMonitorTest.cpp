/*
 * Checks the monitor as a whole: when it starts, restarts or gives up its bridge, when it polls
 * other players instead, how it merges, orders and selects sources, and how long it keeps
 * pictures. Sources are mostly fed straight into receive, while the bridge's life is tested with a
 * real shell script told through its input what to do. Delays run on a manual scheduler and clock,
 * but a process starts, answers and ends in real time, so those steps are waited for. Nothing
 * starts before setWantsMusic gives a callback that returns true.
 */
#include "kit/widgets/media/NowPlayingMonitor.h"

#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using kit::NowPlayingMonitor;
using kit::NowPlayingSource;
using Event = kit::ActivitySource::Event;

// A bridge of the test's own: it runs until its input ends and does what its input lines say,
// "say <line>" writes the line, "crash" ends it by a signal, "exit <n>" exits with n, "spawn
// <file>" leaves a process of its own running and writes its id to the file. In its system mode
// it writes one system object and waits.
const QByteArray standInBridge = R"(#!/bin/sh
if [ "$1" = "--system" ]; then
  printf '%s\n' '{"title":"From the system mode","playing":true}'
  exec sleep 600
fi
while IFS= read -r line; do
  case "$line" in
    "say "*) printf '%s\n' "${line#say }" ;;
    crash) kill -SEGV $$ ;;
    "exit "*) exit "${line#exit }" ;;
    "spawn "*) sleep 600 & echo $! > "${line#spawn }.part" && mv "${line#spawn }.part" "${line#spawn }" ;;
  esac
done
)";

// Writes the script to a fresh folder and makes it executable by its owner, since the monitor runs
// it as a program.
QString bridgeScript()
{
    const QString path = testenv::freshFolder(u"bridge"_s) + u"/pellmar-media-bridge"_s;
    EXPECT_TRUE(testenv::writeFile(path, standInBridge));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// Builds one players line from pairs of key and playing. "current" is left out when it is empty,
// so a test can tell no current player from one that isn't listed.
QString playerLine(const QList<std::tuple<QString, bool>> &players, const QString &current = {})
{
    QStringList records;
    for (const auto &[key, playing] : players)
        records.append(uR"({"key":"%1","title":"Song of %1","playing":%2,"app":"App %1"})"_s.arg(
            key, playing ? u"true"_s : u"false"_s));
    return uR"({"players":[%1]%2})"_s.arg(records.join(u','),
                                         current.isEmpty() ? QString() : uR"(,"current":"%1")"_s.arg(current));
}

QStringList ids(const QList<NowPlayingSource> &sources)
{
    QStringList result;
    for (const NowPlayingSource &source : sources)
        result.append(source.id());
    return result;
}

// A source as the scripted reader would hand it over. It has no stamp and no position, so its
// place in the list depends on its start and its id.
NowPlayingSource scriptedSource(const QString &appID, bool playing)
{
    NowPlayingSource source;
    source.origin = NowPlayingSource::Origin::script(appID);
    source.appID = appID;
    source.title = u"Song"_s;
    source.isPlaying = playing;
    return source;
}

class NowPlayingMonitorTest : public ::testing::Test {
protected:
    std::unique_ptr<NowPlayingMonitor> make(std::optional<QString> bridge, NowPlayingMonitor::ScriptedReader scripted = {})
    {
        auto monitor = std::make_unique<NowPlayingMonitor>(activity, scheduler, clock, std::move(bridge), std::move(scripted));
        // The spy is attached before music is wanted, so it sees the first launch too. The
        // signal's argument is true for the bridge and false for the system mode.
        launches = std::make_unique<QSignalSpy>(monitor.get(), &NowPlayingMonitor::streamLaunched);
        return monitor;
    }

    // Starts a monitor on the stand-in bridge and waits until the bridge takes input.
    std::unique_ptr<NowPlayingMonitor> running()
    {
        auto monitor = make(bridgeScript());
        monitor->setWantsMusic([] { return true; });
        waitForBridge(*monitor);
        return monitor;
    }

    static void waitForBridge(NowPlayingMonitor &monitor)
    {
        // Sending fails until the process takes input, so a success means it is up. The script
        // ignores "hello", which makes it harmless to send.
        EXPECT_TRUE(QTest::qWaitFor([&] { return monitor.sendToBridge(u"hello"_s); }, 10000));
    }

    // Ends the bridge as `how` says and waits until the monitor has seen it end.
    static void endBridge(NowPlayingMonitor &monitor, const QString &how)
    {
        // A failed ASSERT leaves just this helper, so the calling test carries on and its own
        // checks have to catch the rest.
        ASSERT_TRUE(monitor.sendToBridge(how));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !monitor.isStreaming(); }, 10000));
    }

    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    std::unique_ptr<QSignalSpy> launches;
};

} // namespace

TEST_F(NowPlayingMonitorTest, StartsNothingUntilMusicIsWanted)
{
    int scans = 0;
    auto monitor = make(bridgeScript(), {[&] { ++scans; return QStringList(); }, {}});
    EXPECT_EQ(launches->count(), 0);
    EXPECT_FALSE(monitor->isPolling());
    EXPECT_TRUE(monitor->sources().isEmpty());
    EXPECT_FALSE(monitor->selectedID().has_value());
    // Three poll periods and more, and still no scan, because music was never asked for.
    scheduler.advance(10);
    EXPECT_EQ(scans, 0);
}

TEST_F(NowPlayingMonitorTest, PollsOtherPlayersOnlyWhileNoBridgeRuns)
{
    int scans = 0;
    QStringList asked;
    // The reader calls `done` before it returns, so the results are in the list right after a poll
    // and the test needs no waits.
    NowPlayingMonitor::ScriptedReader reader{
        [&] {
            ++scans;
            return QStringList{u"com.spotify.client"_s, u"com.apple.Music"_s};
        },
        [&](QObject *, QStringList appIDs, std::function<void(QHash<QString, NowPlayingSource>)> done) {
            asked = appIDs;
            QHash<QString, NowPlayingSource> read;
            for (const QString &id : appIDs)
                read.insert(id, scriptedSource(id, false));
            done(read);
        }};
    auto monitor = make(std::nullopt, reader);
    monitor->setWantsMusic([] { return true; });
    EXPECT_EQ(launches->count(), 0);
    EXPECT_TRUE(monitor->isPolling());
    // Wanting music polls at once; the next poll comes 3 s later.
    EXPECT_EQ(scans, 1);
    // Equal starts (none) keep the ids' order.
    EXPECT_EQ(ids(monitor->sources()), (QStringList{u"com.apple.Music"_s, u"com.spotify.client"_s}));
    scheduler.advance(3);
    EXPECT_EQ(scans, 2);

    // The system's own player is not read twice, and its record wins.
    monitor->receive({uR"({"title":"Radio","bundle":"com.spotify.client","playing":true})"_s});
    scheduler.advance(3);
    // The system's item names Spotify, so the poll asks for the remaining player alone, and
    // Spotify appears once, with the system's origin.
    EXPECT_EQ(asked, QStringList{u"com.apple.Music"_s});
    EXPECT_EQ(ids(monitor->sources()), (QStringList{u"com.spotify.client"_s, u"com.apple.Music"_s}));
    EXPECT_EQ(monitor->sources().first().origin, NowPlayingSource::Origin::system());

    source.send(Event::screenLocked);
    EXPECT_FALSE(monitor->isPolling());
    EXPECT_TRUE(monitor->sources().isEmpty());
    // Three poll periods pass under the lock and the count stays at 3. Unlocking polls at once
    // without waiting for a period.
    scheduler.advance(9);
    EXPECT_EQ(scans, 3);
    source.send(Event::screenUnlocked);
    EXPECT_EQ(scans, 4);
    EXPECT_TRUE(monitor->isPolling());
}

TEST_F(NowPlayingMonitorTest, ARunningBridgeStopsThePollAndALockStopsTheBridge)
{
    int scans = 0;
    auto monitor = make(bridgeScript(), {[&] { ++scans; return QStringList(); }, {}});
    monitor->setWantsMusic([] { return true; });
    waitForBridge(*monitor);
    EXPECT_EQ(launches->count(), 1);
    EXPECT_TRUE(launches->at(0).at(0).toBool());
    EXPECT_FALSE(monitor->isPolling());
    // While the bridge runs, it alone supplies the players, so the scan hasn't been called even
    // once.
    EXPECT_EQ(scans, 0);
    ASSERT_TRUE(monitor->sendToBridge(u"say "_s + playerLine({{u"a"_s, true}})));
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->sources().size() == 1; }, 10000));

    source.send(Event::screenLocked);
    EXPECT_FALSE(monitor->isStreaming());
    EXPECT_TRUE(monitor->sources().isEmpty());
    EXPECT_FALSE(monitor->selectedID().has_value());
    EXPECT_FALSE(monitor->isPolling());
    // Stopping for a lock isn't taken for a crash: the time for a restart passes without a launch.
    // The unlock below brings the second one.
    scheduler.advance(10);
    EXPECT_EQ(launches->count(), 1);

    source.send(Event::screenUnlocked);
    EXPECT_EQ(launches->count(), 2);
    waitForBridge(*monitor);
    EXPECT_FALSE(monitor->isPolling());
}

TEST_F(NowPlayingMonitorTest, MergeOrdersByStartAndKeepsTheSelection)
{
    auto monitor = running();
    QSignalSpy published(monitor.get(), &NowPlayingMonitor::sourcesChanged);
    QSignalSpy selection(monitor.get(), &NowPlayingMonitor::selectedIDChanged);

    monitor->receive({playerLine({{u"a"_s, false}, {u"b"_s, false}})});
    EXPECT_EQ(ids(monitor->sources()), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(monitor->selectedID(), u"a"_s);

    // The clock moves so that b's start is later than anything before; sources are ordered by
    // their latest start, newest first.
    clock.advance(1);
    monitor->receive({playerLine({{u"a"_s, false}, {u"b"_s, true}})});
    EXPECT_EQ(ids(monitor->sources()), (QStringList{u"b"_s, u"a"_s}));
    EXPECT_EQ(monitor->selectedID(), u"b"_s);

    // A client's choice stays while the list reorders and nothing new starts.
    monitor->setSelectedID(u"a"_s);
    published.clear();
    selection.clear();
    monitor->receive({uR"({"players":[{"key":"a","title":"Song of a","app":"Renamed"},)"
                      uR"({"key":"b","title":"Song of b","playing":true,"app":"App b"}]})"_s});
    // A new app name alone isn't worth publishing, and the list goes on holding the old record
    // with "App a".
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(monitor->sources().last().appName, u"App a"_s);
    EXPECT_EQ(monitor->selectedID(), u"a"_s);

    // Resuming moves a source to the front and selects it, over the client's choice.
    clock.advance(1);
    monitor->setSelectedID(u"b"_s);
    // b was already playing, so a is the one that starts now. It goes to the front and takes the
    // selection from b.
    monitor->receive({playerLine({{u"a"_s, true}, {u"b"_s, true}})});
    EXPECT_EQ(ids(monitor->sources()), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(monitor->selectedID(), u"a"_s);

    // The selected source goes: the first is selected; then nothing is.
    monitor->receive({playerLine({{u"b"_s, true}})});
    EXPECT_EQ(monitor->selectedID(), u"b"_s);
    monitor->receive({playerLine({})});
    EXPECT_TRUE(monitor->sources().isEmpty());
    EXPECT_FALSE(monitor->selectedID().has_value());
    published.clear();
    selection.clear();
    // Merging again with nothing changed gives neither signal.
    monitor->merge();
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(selection.count(), 0);
}

TEST_F(NowPlayingMonitorTest, PlayersStartingTogetherFollowTheCurrentOne)
{
    struct Row {
        QString current;
        QStringList order;
        QString selected;
    };
    const Row rows[] = {
        {u"b"_s, {u"b"_s, u"a"_s}, u"b"_s},
        {u"a"_s, {u"a"_s, u"b"_s}, u"a"_s},
        // Neither is current: the input order stays, and the later one is selected.
        {u"x"_s, {u"a"_s, u"b"_s}, u"b"_s},
    };
    for (const Row &row : rows) {
        // A fresh monitor for each row, because a source that is already playing wouldn't count as
        // starting again.
        auto monitor = running();
        monitor->receive({playerLine({{u"a"_s, true}, {u"b"_s, true}}, row.current)});
        EXPECT_EQ(ids(monitor->sources()), row.order) << row.current.toStdString();
        EXPECT_EQ(monitor->selectedID(), row.selected) << row.current.toStdString();
    }
}

TEST_F(NowPlayingMonitorTest, ADriftingPositionPublishesNothing)
{
    auto monitor = running();
    // The stamp stays the same in each line, so the position alone differs and a jump can't be put
    // down to time passing.
    const auto line = [](double elapsed) {
        return uR"({"players":[{"key":"a","title":"T","playing":true,"duration":200,"elapsed":%1,"stamp":%2}]})"_s.arg(
            elapsed).arg(kit::Date{726000000}.unixSeconds(), 0, 'f', 1);
    };
    monitor->receive({line(30)});
    QSignalSpy published(monitor.get(), &NowPlayingMonitor::sourcesChanged);
    monitor->receive({line(31.9)});
    EXPECT_EQ(published.count(), 0);
    // The new position is compared with the one held, which is still 30: 31.9 is 1.9 away and is
    // passed over, 32.5 is 2.5 away and is published. Measured from 31.9 the second step would be
    // just 0.6.
    EXPECT_EQ(monitor->sources().first().elapsed, 30);
    monitor->receive({line(32.5)});
    EXPECT_EQ(published.count(), 1);
}

TEST_F(NowPlayingMonitorTest, AppliesOnlyTheLastStateOfABatch)
{
    auto monitor = make(std::nullopt);
    monitor->setWantsMusic([] { return true; });
    struct Row {
        QStringList lines;
        std::optional<QString> title;
    };
    // The rows run one after another on the same monitor, so a batch without a state has to leave
    // "Two" standing. A picture after a state doesn't displace it, even when its Base64 is bad. A
    // list holding no player objects is read as a system item: with a title it gives "Five",
    // without one it clears the item.
    const Row rows[] = {
        {{uR"({"title":"One"})"_s, uR"({"title":"Two"})"_s}, u"Two"_s},
        {{u""_s, u"garbage \x01"_s, u"[1,2]"_s}, u"Two"_s},
        {{uR"({"title":"Three"})"_s, uR"({"artworkKey":"k","artwork":"@@"})"_s}, u"Three"_s},
        {{u"{}"_s}, std::nullopt},
        {{uR"({"title":"Four"})"_s}, u"Four"_s},
        {{uR"({"players":[1,2]})"_s}, std::nullopt},
        {{uR"({"players":[1,2],"title":"Five"})"_s}, u"Five"_s},
    };
    for (const Row &row : rows) {
        monitor->receive(row.lines);
        const auto system = monitor->system();
        EXPECT_EQ(system ? std::optional(system->title) : std::nullopt, row.title) << row.lines.join(u'|').toStdString();
        EXPECT_EQ(monitor->sources().size(), row.title ? 1 : 0);
    }
}

TEST_F(NowPlayingMonitorTest, ALongRunForgetsEarlierStops)
{
    auto monitor = running();
    // Just over ten minutes of running before the crash; the stop counts as the first and the
    // bridge comes back after 5 s.
    clock.advance(601);
    endBridge(*monitor, u"crash"_s);
    EXPECT_EQ(monitor->bridgeStops(), 1);
    EXPECT_FALSE(monitor->bridgeFailed());
    scheduler.advance(5);
    EXPECT_EQ(launches->count(), 2);
    EXPECT_TRUE(launches->last().at(0).toBool());
}

TEST_F(NowPlayingMonitorTest, ThreeQuickStopsGiveUpTheBridge)
{
    auto monitor = running();
    for (int stop = 1; stop <= 3; ++stop) {
        // Each run lasts just 10 s, too short to clear the count, so the stops add up to three.
        scheduler.advance(10);
        endBridge(*monitor, u"crash"_s);
        EXPECT_EQ(monitor->bridgeStops(), stop);
        EXPECT_EQ(monitor->bridgeFailed(), stop == 3);
        // The restart comes 5 s after the stop: at 4.9 s the count is unchanged, and the last
        // tenth brings the launch. After the first two stops that is the bridge again, after the
        // third the system mode.
        scheduler.advance(4.9);
        EXPECT_EQ(launches->count(), stop);
        scheduler.advance(0.1);
        ASSERT_EQ(launches->count(), stop + 1);
        EXPECT_EQ(launches->last().at(0).toBool(), stop < 3);
        if (stop < 3)
            waitForBridge(*monitor);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->system().has_value(); }, 10000));
    EXPECT_EQ(monitor->system()->title, u"From the system mode"_s);
    // A process is running, but the system mode takes no lines, so sending has to fail.
    EXPECT_FALSE(monitor->sendToBridge(u"hello"_s));
}

TEST_F(NowPlayingMonitorTest, FinalExitsGiveUpTheBridgeAtOnce)
{
    for (const int status : {3, 4, 9, 0, 1}) {
        auto monitor = running();
        // Two hours of running show that a long run doesn't save the bridge from a final status.
        // 3, 4 and 9 end it for good, while 0 and 1 count as one ordinary stop.
        clock.advance(2 * 3600);
        endBridge(*monitor, u"exit %1"_s.arg(status));
        EXPECT_EQ(monitor->bridgeFailed(), status >= 3) << status;
        EXPECT_EQ(monitor->bridgeStops(), 1);
    }
}

TEST_F(NowPlayingMonitorTest, AStopOrAPauseCancelsTheRestart)
{
    auto monitor = running();
    monitor->setWantsMusic([] { return false; });
    EXPECT_FALSE(monitor->isStreaming());
    // Far longer than the restart delay, so a restart still pending would show up as a second
    // launch.
    scheduler.advance(60);
    EXPECT_EQ(launches->count(), 1);

    monitor->setWantsMusic([] { return true; });
    waitForBridge(*monitor);
    endBridge(*monitor, u"crash"_s);
    // The crash has just scheduled a restart. The lock has to cancel it, and the unlock launches
    // at once without waiting for what was left of the delay.
    source.send(Event::screenLocked);
    scheduler.advance(60);
    EXPECT_EQ(launches->count(), 2);
    source.send(Event::screenUnlocked);
    EXPECT_EQ(launches->count(), 3);
}

// The bridge leads a process group of its own, which stopping ends whole, so nothing it started
// outlives it; neither stopping nor the monitor's end waits for it.
TEST_F(NowPlayingMonitorTest, StoppingEndsWhatTheBridgeStarted)
{
    for (const bool destroyed : {false, true}) {
        auto monitor = running();
        const QString mark = testenv::freshFolder(u"group"_s) + u"/pid"_s;
        ASSERT_TRUE(monitor->sendToBridge(u"spawn "_s + mark));
        // The script writes the id to a .part file and renames it, so once this file exists the id
        // in it is complete.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(mark); }, 10000));
        const qint64 started = testenv::readFile(mark).trimmed().toLongLong();
        ASSERT_GT(started, 0);
        if (destroyed) {
            // Destroying the monitor has to end the group just as stopping does.
            monitor.reset();
        } else {
            monitor->setWantsMusic([] { return false; });
            EXPECT_FALSE(monitor->isStreaming());
        }
        // The spawned process would sleep for 600 s, so its end within this wait can't be its own
        // doing.
        EXPECT_TRUE(QTest::qWaitFor([&] { return testenv::processEnded(started); }, 10000)) << destroyed;
    }
}

TEST_F(NowPlayingMonitorTest, AMissingBridgeFallsBackToTheSystemMode)
{
    auto monitor = make(testenv::freshFolder(u"none"_s) + u"/no-such-bridge"_s);
    monitor->setWantsMusic([] { return true; });
    // Two launches are expected: the bridge, which can't start, and then the system mode, which
    // uses the same missing path and fails too. The wait covers both, as failures to start may be
    // reported later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return launches->count() == 2 && !monitor->isStreaming(); }, 10000));
    EXPECT_TRUE(monitor->bridgeFailed());
    EXPECT_FALSE(launches->last().at(0).toBool());
    EXPECT_FALSE(monitor->isStreaming());
    // With no bridge running the other players are still polled.
    EXPECT_TRUE(monitor->isPolling());
}

TEST_F(NowPlayingMonitorTest, ManyPlayersAndGarbageLeaveAWorkingList)
{
    auto monitor = running();
    QList<std::tuple<QString, bool>> players;
    for (int n = 0; n < 1000; ++n)
        players.append({u"p%1"_s.arg(n), n % 7 == 0});
    monitor->receive({playerLine(players, u"p7"_s)});
    ASSERT_EQ(monitor->sources().size(), 1000);
    // Each seventh player, from p0 on, starts in the same batch. The current one, p7, goes ahead
    // of the rest and is selected.
    EXPECT_EQ(monitor->selectedID(), u"p7"_s);
    EXPECT_EQ(monitor->sources().first().id(), u"p7"_s);

    QSignalSpy published(monitor.get(), &NowPlayingMonitor::sourcesChanged);
    // One line has broken UTF-8 and the other is cut off in the middle; neither parses, so neither
    // may touch the list.
    monitor->receive({QString::fromUtf8("\xff\xfe{\"players\":\x01\x02"), u"{\"players\":[{\"key\":"_s});
    EXPECT_EQ(published.count(), 0);
    EXPECT_EQ(monitor->sources().size(), 1000);
}

namespace {

// The bridge's form of a picture: a tiny one-colour PNG in Base64, so a test can tell which
// picture it got by reading one pixel.
QString pictureLine(const QString &key, QColor colour)
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return uR"({"artworkKey":"%1","artwork":"%2"})"_s.arg(key, QString::fromLatin1(bytes.toBase64()));
}

QString sourceWithArt(const QString &key)
{
    return uR"({"players":[{"key":"a","title":"T","artworkKey":"%1"}]})"_s.arg(key);
}

} // namespace

TEST_F(NowPlayingMonitorTest, KeepsTwelvePicturesAndDecodesEvictedOnesAgain)
{
    auto monitor = running();
    for (int n = 0; n < 13; ++n) {
        monitor->receive({pictureLine(u"k%1"_s.arg(n), QColor::fromHsv(n * 20, 255, 255))});
        // Waiting for each picture before sending the next keeps the order of decoding fixed, so
        // k0 is surely the oldest when the thirteenth arrives.
        ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->artworks().contains(u"k%1"_s.arg(n)); }, 10000));
    }
    EXPECT_EQ(monitor->artworks().size(), 12);
    EXPECT_FALSE(monitor->artworks().contains(u"k0"_s));
    // Bad Base64 or bytes that are no picture change nothing.
    monitor->receive({uR"({"artworkKey":"k5","artwork":"not base64!"})"_s, uR"({"artworkKey":"k6","artwork":"AAAA"})"_s});

    // No new picture line comes with this. The source's key alone makes the monitor decode k0
    // again from bytes it still has, and that pushes out k1, now the oldest.
    monitor->receive({sourceWithArt(u"k0"_s)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->artworks().contains(u"k0"_s); }, 10000));
    EXPECT_FALSE(monitor->artworks().contains(u"k1"_s));
    // k0 was painted with hue 0 × 20 = 0, which is red.
    EXPECT_EQ(monitor->artwork(monitor->sources().first())->pixel(0, 0), QColor(Qt::red).rgb());
}

TEST_F(NowPlayingMonitorTest, ASourceKeepsItsOldPictureForAMomentOnly)
{
    auto monitor = running();
    monitor->receive({pictureLine(u"old"_s, Qt::red), sourceWithArt(u"old"_s)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->artworks().contains(u"old"_s); }, 10000));
    ASSERT_TRUE(monitor->artwork(monitor->sources().first()).has_value());

    QSignalSpy changes(monitor.get(), &NowPlayingMonitor::artworksChanged);
    // The new key has no picture yet, so the source goes on showing the old one, red.
    monitor->receive({sourceWithArt(u"new"_s)});
    EXPECT_EQ(monitor->artwork(monitor->sources().first())->pixel(0, 0), QColor(Qt::red).rgb());
    scheduler.advance(2.9);
    EXPECT_TRUE(monitor->artwork(monitor->sources().first()).has_value());
    EXPECT_EQ(changes.count(), 0);
    // 2.9 + 0.2 passes the 3 s for which the old picture is kept. The change is announced just
    // once, and from then on the source has no picture.
    scheduler.advance(0.2);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_FALSE(monitor->artwork(monitor->sources().first()).has_value());

    // A picture that comes after the old one has lapsed is shown as soon as it is decoded.
    monitor->receive({pictureLine(u"new"_s, Qt::blue)});
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->artworks().contains(u"new"_s); }, 10000));
    EXPECT_EQ(monitor->artwork(monitor->sources().first())->pixel(0, 0), QColor(Qt::blue).rgb());
}
