/*
 * Drives playback commands and checks both what the monitor shows at once and what reaches the
 * player. A shell script stands in for the helper and logs what it gets; a test feeds JSON lines
 * to receive, calls a command, checks the sources and then reads the log. The fixture keeps a mark
 * into that log, so lines are read in the order sent or passed over with skipSeen. Timers run on a
 * manual scheduler while the helper is a real process, hence the waits. The last test parses
 * scripted players' answers without either.
 */
#include "kit/widgets/media/NowPlayingMonitor.h"

#include "kit/house/haptics/PellmarHaptics.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/media/ScriptedPlayers.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeAppLauncher.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHapticDevices.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using kit::MediaCommand;
using kit::NowPlayingMonitor;
using kit::NowPlayingSource;

// A helper of the test's own that writes down what reaches it: each line of its input while it
// runs as the bridge, and the arguments of each one-shot run. Asked for the current item it
// answers with a paused one; asked for a player's fields, with a playing song.
const QByteArray recordingHelper = R"(#!/bin/sh
log="$(dirname "$0")/log"
case "$1" in
  "") [ -e "$(dirname "$0")/nobridge" ] && exit 3 ;;
  --query) printf '%s\n' '{"title":"After","playing":false}'; exit 0 ;;
  --system) exec sleep 600 ;;
  --*) echo "$*" >> "$log"
       [ "$3" = "--fields" ] && printf '%s\n' 'Song||Band||playing||61,5||215,0'
       exit 0 ;;
esac
while IFS= read -r line; do printf '%s\n' "$line" >> "$log"; done
)";

// Gives each test a fresh folder holding the helper script; the script finds its log and its
// switches through its own path, so tests don't see each other's lines.
class NowPlayingCommands : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder = testenv::freshFolder(u"helper"_s);
        helper = folder + u"/pellmar-media-bridge"_s;
        ASSERT_TRUE(testenv::writeFile(helper, recordingHelper));
        QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // With `bridge` the monitor comes back with its bridge running and the start-up line already
    // passed over. Without it music is never asked for here, so a test has to do that itself or
    // rely on one-shot runs.
    std::unique_ptr<NowPlayingMonitor> make(bool bridge)
    {
        auto monitor = std::make_unique<NowPlayingMonitor>(
            activity, scheduler, clock, helper, kit::ScriptedPlayers::reader(helper, clock, {}));
        // The play key is asked for through a callback that reads the fixture's flag at the time
        // of the command, so a test can flip playKeyWorks between two commands on the same
        // monitor.
        monitor->setTransport({&launcher, &haptics, [this] { return playKeyWorks; }});
        if (bridge) {
            monitor->setWantsMusic([] { return true; });
            EXPECT_TRUE(QTest::qWaitFor([&] { return monitor->sendToBridge(u"ready"_s); }, 10000));
            // Being able to send is not enough: the line must also be in the log, or it could turn
            // up later and be taken for a test's first command.
            EXPECT_TRUE(QTest::qWaitFor([&] { return log().contains(u"ready"_s); }, 10000));
            skipSeen();
        }
        return monitor;
    }

    QStringList log() const
    {
        QFile file(folder + u"/log"_s);
        // The script creates the log with its first line, so a file that isn't there yet means
        // nothing was sent.
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }

    // Waits for the next line the helper writes down after those seen so far.
    QString nextLine()
    {
        // On a timeout the mark still moves on and value() gives an empty string instead of
        // reading past the end, so the caller's comparison fails as well.
        const qsizetype seen = m_seen;
        EXPECT_TRUE(QTest::qWaitFor([&] { return log().size() > seen; }, 10000));
        m_seen = seen + 1;
        return log().value(seen);
    }
    void skipSeen() { m_seen = log().size(); }

    // The order matters: the scheduler is built on the clock, the activity on the source and the
    // scheduler, and the haptics on the input and the performer, and members are built in the
    // order declared.
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    platform::FakeAppLauncher launcher;
    kit::InputRecency input{[] { return 1000.0; }};
    platform::FakeHapticPerformer performer;
    kit::PellmarHaptics haptics{input, nullptr, performer, [] { return 1000.0; }};
    bool playKeyWorks = false;
    QString folder;
    QString helper;

private:
    qsizetype m_seen = 0;
};

// One bridge line with a single player. `commands` is the bare inside of a JSON array, such as
// "17,18", and an empty string gives an empty array.
QString playerLine(const QString &key, bool playing, const QString &commands, double duration = 300, double elapsed = 100,
                   kit::Date stamp = kit::Date{726000000})
{
    // The first arg call fills %1 to %3 in one go, so a key containing a percent sign isn't filled
    // again by its neighbours. The stamp is written in fixed notation because the default keeps
    // six significant digits, too few for a time in seconds.
    return uR"({"players":[{"key":"%1","title":"T","playing":%2,"commands":[%3],"duration":%4,"elapsed":%5,"stamp":%6,"skip":15}]})"_s
        .arg(key, playing ? u"true"_s : u"false"_s, commands)
        .arg(duration)
        .arg(elapsed)
        .arg(stamp.unixSeconds(), 0, 'f', 3);
}

} // namespace

TEST_F(NowPlayingCommands, BridgePlayersGetLinesAndChangeAtOnce)
{
    struct Case {
        const char *name;
        bool playing;
        QString commands;
        std::function<void(NowPlayingMonitor &)> act;
        QString line;
        bool playingAfter;
        std::optional<double> elapsedAfter;
    };
    const auto toggle = [](NowPlayingMonitor &m) { m.togglePlayback(); };
    const auto forward = [](NowPlayingMonitor &m) { m.forward(); };
    const auto backward = [](NowPlayingMonitor &m) { m.backward(); };
    // The rows also show the order of choice: track commands come first, and having just 4 is
    // enough for backward to send 5; then the skips 17 and 18; then a seek by the interval of 15,
    // so 100 becomes 115 or 85; with nothing on offer, 4 is sent anyway.
    const Case cases[] = {
        {"pause a playing player", true, u"0,1,2"_s, toggle, u"cmd k1 1"_s, false, 100},
        {"play a paused player", false, u"0,1,2"_s, toggle, u"cmd k1 0"_s, true, 100},
        {"toggle without play", true, u"2,4,5,24"_s, toggle, u"cmd k1 2"_s, false, 100},
        {"next track", false, u"4,5"_s, forward, u"cmd k1 4"_s, false, 100},
        {"previous track", false, u"4"_s, backward, u"cmd k1 5"_s, false, 100},
        {"skip forward", false, u"17,18"_s, forward, u"cmd k1 17"_s, false, 115},
        {"skip back", false, u"17,18"_s, backward, u"cmd k1 18"_s, false, 85},
        {"seek forward by the interval", false, u"24"_s, forward, u"seek k1 115.00"_s, false, 115},
        {"seek back by the interval", false, u"24"_s, backward, u"seek k1 85.00"_s, false, 85},
        {"nothing else: next", false, u""_s, forward, u"cmd k1 4"_s, false, 100},
        {"seek rounds to hundredths", false, u"24"_s, [](NowPlayingMonitor &m) { m.seek(42.456); },
         u"seek k1 42.46"_s, false, 42.456},
        {"seek below zero", false, u"24"_s, [](NowPlayingMonitor &m) { m.seek(-5); }, u"seek k1 0.00"_s, false, 0},
        {"seek past the end", false, u"24"_s, [](NowPlayingMonitor &m) { m.seek(500); }, u"seek k1 300.00"_s, false, 300},
    };
    auto monitor = make(true);
    for (const Case &c : cases) {
        // Each case starts at the present end of the log, so a line missed by one case doesn't
        // shift the ones after it.
        skipSeen();
        // An empty list first, so that no case's source is taken for the one before.
        monitor->receive({uR"({"players":[]})"_s});
        monitor->receive({playerLine(u"k1"_s, c.playing, c.commands, 300, 100, clock.now())});
        // The stamp is the clock's present time, so this second counts as played for a playing
        // source and not for a paused one.
        clock.advance(1);
        c.act(*monitor);
        // The change shows before the player has even been told.
        const NowPlayingSource &after = monitor->sources().first();
        EXPECT_EQ(after.isPlaying, c.playingAfter) << c.name;
        ASSERT_TRUE(after.elapsed.has_value()) << c.name;
        // A playing source is held where it had got to when the command came: 100 at the stamp
        // plus the second since gives 101. The paused rows stay at the table's value.
        EXPECT_NEAR(*after.elapsed, *c.elapsedAfter + (c.playing && c.line.startsWith(u"cmd"_s) ? 1 : 0), 1e-9) << c.name;
        EXPECT_EQ(nextLine(), c.line) << c.name;
    }
}

TEST_F(NowPlayingCommands, SkipsHoldWithinTheTrackAndSeeksNeedADuration)
{
    auto monitor = make(true);
    monitor->receive({playerLine(u"k1"_s, false, u"17,18"_s, 300, 295)});
    monitor->forward();
    // 295 + 15 would be 310 and is held at the duration of 300; below, 10 - 15 is held at 0. Just
    // the shown position is held: the skip commands go out as usual.
    EXPECT_EQ(monitor->sources().first().elapsed, 300);
    monitor->receive({playerLine(u"k1"_s, false, u"17,18"_s, 300, 10)});
    monitor->backward();
    EXPECT_EQ(monitor->sources().first().elapsed, 0);
    EXPECT_EQ(nextLine(), u"cmd k1 17"_s);
    EXPECT_EQ(nextLine(), u"cmd k1 18"_s);

    // Without a duration there is no position: nothing to move or seek, and a seek sends nothing.
    monitor->receive({uR"({"players":[{"key":"k1","title":"T","commands":[17,24],"elapsed":10}]})"_s});
    monitor->forward();
    monitor->seek(20);
    EXPECT_EQ(nextLine(), u"cmd k1 17"_s);
    // Lines reach the log in the order sent, so finding this marker right after the skip proves
    // that the seek in between wrote nothing.
    monitor->sendToBridge(u"end"_s);
    EXPECT_EQ(nextLine(), u"end"_s);

    // A player gone from the list still gets its line, but no source changes.
    const NowPlayingSource gone = monitor->sources().first();
    // `gone` has to be copied before this line replaces k1 with k2.
    monitor->receive({playerLine(u"k2"_s, true, u"0,1"_s)});
    const QList<NowPlayingSource> before = monitor->sources();
    monitor->togglePlayback(gone);
    // The copy is paused and lists just 17 and 24, neither 0 nor 2, and toggling still sends 0.
    EXPECT_EQ(nextLine(), u"cmd k1 0"_s);
    EXPECT_EQ(monitor->sources(), before);
}

TEST_F(NowPlayingCommands, WithoutTheBridgeTheHelperCarriesCommandsOnce)
{
    // No bridge runs here, so each command starts the helper once with arguments, which the script
    // logs as one line.
    auto monitor = make(false);
    monitor->receive({uR"({"title":"Radio","playing":true,"commands":[0,1,2,24],"duration":300,"elapsed":10})"_s});
    monitor->togglePlayback();
    EXPECT_FALSE(monitor->sources().first().isPlaying);
    EXPECT_EQ(nextLine(), u"--command 1"_s);
    // 0.3 s after the command ends, the system's item is read again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The helper ends in real time but the settling delay runs on the manual scheduler, so
            // each pass moves it on again until the delay that starts after the helper's end has
            // run out too. The query that follows answers "After".
            scheduler.advance(NowPlayingMonitor::commandSettle);
            return monitor->system() && monitor->system()->title == u"After"_s;
        },
        10000));

    monitor->receive({uR"({"title":"Radio","playing":true,"commands":[0,1,2,24],"duration":300,"elapsed":10})"_s});
    monitor->seek(42.456);
    EXPECT_EQ(monitor->sources().first().elapsed, 42.456);
    EXPECT_EQ(nextLine(), u"--seek 42.46"_s);

    // Nothing to command: the play key, else the helper plays.
    monitor->receive({u"{}"_s});
    ASSERT_TRUE(monitor->sources().isEmpty());
    // With the source list empty there is no player to address. The first toggle is taken by the
    // play key and the second, with the key off, goes to the helper.
    playKeyWorks = true;
    monitor->togglePlayback();
    playKeyWorks = false;
    monitor->togglePlayback();
    EXPECT_EQ(nextLine(), u"--command 0"_s);
    // The two commands and the seek make three lines. The play key left none, and the script
    // answers --query without logging it.
    EXPECT_EQ(log().size(), 3);
}

TEST_F(NowPlayingCommands, ScriptedPlayersAreReadAndCommandedThroughTheHelper)
{
    // The bridge gives up at once, so the players are read on their own.
    ASSERT_TRUE(testenv::writeFile(folder + u"/nobridge"_s, ""));
    // The marker file makes the script exit with 3 when run as the bridge. Its system mode then
    // stays silent, so the one source can come from nowhere but the scripted player.
    auto monitor = make(false);
    monitor->setWantsMusic([] { return true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->sources().size() == 1; }, 10000));
    EXPECT_EQ(nextLine(), u"--player spotify --fields"_s);
    const NowPlayingSource spotify = monitor->sources().first();
    EXPECT_EQ(spotify.origin, NowPlayingSource::Origin::script(u"com.spotify.client"_s));
    EXPECT_EQ(spotify.title, u"Song"_s);
    // The script answers with a decimal comma, 61,5.
    EXPECT_EQ(spotify.elapsed, 61.5);

    monitor->togglePlayback();
    EXPECT_FALSE(monitor->sources().first().isPlaying);
    // A scripted source offers 2 but neither 0 nor 1, so toggling sends 2 where a bridge player
    // could get a plain pause.
    EXPECT_EQ(nextLine(), u"--player spotify --command 2"_s);
    // The players are read again after the command.
    EXPECT_EQ(nextLine(), u"--player spotify --fields"_s);
    // The script keeps answering "playing", so the reading after the command overrides the pause
    // shown at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor->sources().first().isPlaying; }, 10000));

    monitor->seek(30);
    EXPECT_EQ(nextLine(), u"--player spotify --seek 30.00"_s);
    EXPECT_EQ(nextLine(), u"--player spotify --fields"_s);
    // Interval skips are no command of the helper's one-shot form: nothing is sent.
    skipSeen();
    monitor->send(MediaCommand::skipForward, monitor->sources().first());
    monitor->forward();
    // Forward's line is the first one after the mark, so the skip before it sent nothing. A
    // scripted source has track commands, hence 4.
    EXPECT_EQ(nextLine(), u"--player spotify --command 4"_s);

    // Once the system's item is Spotify itself, named by its desktop id, Spotify is listed once.
    monitor->receive({uR"({"title":"Song","playing":true,"bundle":"spotify"})"_s});
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Interval plus tolerance is long enough for a poll to fall due on each pass; that
            // poll is what drops the scripted entry in favour of the system's.
            scheduler.advance(NowPlayingMonitor::pollInterval + NowPlayingMonitor::pollTolerance);
            return monitor->sources().size() == 1 && monitor->sources().first().origin.kind == NowPlayingSource::Origin::Kind::system;
        },
        10000));
}

TEST_F(NowPlayingCommands, SelectionMovesWithoutWrappingAndActivateLaunches)
{
    auto monitor = make(true);
    monitor->receive({uR"({"players":[{"key":"a","title":"A","bundle":"org.example.a"},{"key":"b","title":"B"},)"
                      uR"({"key":"c","title":"C","bundle":"org.example.missing"}]})"_s});
    ASSERT_EQ(monitor->selectedID(), u"a"_s);
    struct Step {
        int offset;
        QString selected;
        int ticks;
    };
    // `ticks` is the running total. A move past either end is refused whole and gives no tick:
    // from a, an offset of 3 stays at a and doesn't stop at c, while -2 from c lands on a with a
    // single tick.
    const Step steps[] = {{-1, u"a"_s, 0}, {1, u"b"_s, 1}, {1, u"c"_s, 2}, {1, u"c"_s, 2}, {-2, u"a"_s, 3}, {3, u"a"_s, 3}};
    for (const Step &step : steps) {
        monitor->selectSource(step.offset);
        EXPECT_EQ(monitor->selectedID(), step.selected) << step.offset;
        EXPECT_EQ(performer.performed.size(), step.ticks) << step.offset;
    }
    EXPECT_EQ(performer.performed.first(), kit::HapticPattern::alignment);
    // An id that isn't in the list leaves the selection alone.
    monitor->select(u"nobody"_s);
    EXPECT_EQ(monitor->selectedID(), u"a"_s);
    monitor->select(u"b"_s);
    EXPECT_EQ(monitor->selectedID(), u"b"_s);

    launcher.install(u"A"_s, u"org.example.a"_s);
    launcher.install(u"Spotify"_s, u"spotify"_s);
    // Of the three sources just a launches: b names no app and the app of c isn't installed. The
    // scripted source carries com.spotify.client but is launched under the desktop id spotify.
    for (const NowPlayingSource &each : monitor->sources())
        monitor->activate(each);
    NowPlayingSource scripted;
    scripted.appID = u"com.spotify.client"_s;
    monitor->activate(scripted);
    using Activation = kit::AppLauncher::Activation;
    EXPECT_EQ(launcher.launched, (QList<std::pair<QString, Activation>>{{u"org.example.a"_s, Activation::toFront},
                                                                        {u"spotify"_s, Activation::toFront}}));
}

TEST(ScriptedPlayerAnswers, FiveFieldsMakeASource)
{
    struct Case {
        QString answer;
        std::optional<QString> title;
        std::optional<QString> artist;
        bool playing;
        std::optional<double> elapsed;
        std::optional<double> duration;
    };
    // An empty title marks the rows that yield no source: too few fields, no title, or a title
    // that itself contains the separator and so makes six fields. An empty artist or a number that
    // can't be read or isn't finite leaves just that field unset.
    const Case cases[] = {
        {u"Song||Band||playing||61,5||215,0"_s, u"Song"_s, u"Band"_s, true, 61.5, 215.0},
        {u"Song||||paused||12.5||x"_s, u"Song"_s, std::nullopt, false, 12.5, std::nullopt},
        {u"Song||Band||playing||inf||nan"_s, u"Song"_s, u"Band"_s, true, std::nullopt, std::nullopt},
        {u"Song||Band||playing||1"_s, std::nullopt, {}, false, {}, {}},
        {u"||Band||playing||1||2"_s, std::nullopt, {}, false, {}, {}},
        {u"So||ng||Band||playing||1||2"_s, std::nullopt, {}, false, {}, {}},
    };
    const kit::Date now{726000000};
    for (const Case &c : cases) {
        // The name lookup knows the desktop id alone, so the expected app name shows that the
        // scripted id is translated before it is asked.
        const auto source = kit::ScriptedPlayers::answerSource(u"com.spotify.client"_s, c.answer, now,
                                                               [](const QString &id) -> std::optional<QString> {
                                                                   if (id == u"spotify"_s)
                                                                       return u"Spotify"_s;
                                                                   return std::nullopt;
                                                               });
        ASSERT_EQ(source.has_value(), c.title.has_value()) << c.answer.toStdString();
        if (!source)
            continue;
        EXPECT_EQ(source->title, *c.title);
        EXPECT_EQ(source->artist, c.artist);
        EXPECT_EQ(source->isPlaying, c.playing);
        EXPECT_EQ(source->elapsed, c.elapsed);
        EXPECT_EQ(source->duration, c.duration);
        EXPECT_EQ(source->appName, u"Spotify"_s);
        EXPECT_EQ(source->stamp, now);
        EXPECT_EQ(source->commands, (std::set<int>{2, 4, 5, 24}));
        EXPECT_EQ(source->id(), u"com.spotify.client"_s);
    }
}
