/*
 * Runs the bridge program against fake MPRIS players on a private session bus and checks both
 * ends: the JSON lines and one-shot output it prints, and the method calls that reach the players.
 * Some tests talk to the bridge directly through its input and output, others through the monitor
 * that launches it. The fake players live in the test's own thread and answer from its event loop,
 * so a wait that depends on them has to go through QTest::qWaitFor; blocking on the process would
 * keep them from answering.
 */
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/media/NowPlayingMonitor.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/PrivateSessionBus.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString objectPath = u"/org/mpris/MediaPlayer2"_s;
const QString rootInterface = u"org.mpris.MediaPlayer2"_s;
const QString playerInterface = u"org.mpris.MediaPlayer2.Player"_s;
const QString propertiesInterface = u"org.freedesktop.DBus.Properties"_s;

// The folder is fixed when the test is compiled and nothing is searched for, so the bridge has to
// be built at this place relative to it.
QString bridgePath()
{
    return QStringLiteral(PELLMAR_BINARY_DIR "/../app/pellmar-media-bridge");
}

// One MPRIS player on a connection of its own: it answers the property reads of both
// interfaces, records the methods called on it, and announces the changes a test makes.
class FakePlayer final : public QDBusVirtualObject {
public:
    // The key does three jobs: it names the Qt connection, ends the player's bus name, and is how
    // the tests find the player in the bridge's lists. Keys must differ between players alive at
    // the same time, because connectToBus gives back the existing connection for a name already in
    // use.
    FakePlayer(const QString &address, const QString &key) : m_connection(QDBusConnection::connectToBus(address, key))
    {
        root = {{u"Identity"_s, QString(u"Player "_s + key)}, {u"DesktopEntry"_s, QString(u"org.example."_s + key)}};
        // MPRIS counts time in microseconds as 64-bit integers: a Position of 5'000'000 is 5
        // seconds.
        player = {{u"PlaybackStatus"_s, u"Paused"_s}, {u"Position"_s, qint64(5'000'000)}, {u"Rate"_s, 1.0},
                  {u"CanPlay"_s, true}, {u"CanPause"_s, true}, {u"CanGoNext"_s, true},
                  {u"CanGoPrevious"_s, false}, {u"CanSeek"_s, true}};
        setMetadata({{u"xesam:title"_s, QString(u"Song "_s + key)},
                     {u"xesam:artist"_s, QStringList{u"One"_s, u"Two"_s}},
                     {u"mpris:length"_s, qint64(180'000'000)}});
        // The object comes before the bus name, so whoever sees the name appear finds a player
        // that can already answer.
        m_connection.registerVirtualObject(objectPath, this);
        m_connection.interface()->registerService(u"org.mpris.MediaPlayer2."_s + key);
    }
    ~FakePlayer() override
    {
        // Dropping the connection by name lets the next test use the same key on its own bus;
        // otherwise connectToBus would hand it the connection to the old one. The bus frees the
        // player's name when the connection closes.
        m_connection.unregisterObject(objectPath);
        QDBusConnection::disconnectFromBus(m_connection.name());
    }

    // Replaces the whole map and sends no signal. What the new map leaves out is gone: a player
    // given only a title no longer has the artists and length set by the constructor.
    void setMetadata(const QVariantMap &metadata) { player.insert(u"Metadata"_s, QVariant::fromValue(metadata)); }

    // The value is stored before the signal goes out, so a read made in response to the signal
    // already finds it. The signal carries the interface, the changed values and an empty list of
    // invalidated names.
    void change(const QString &name, const QVariant &value)
    {
        player.insert(name, value);
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, propertiesInterface, u"PropertiesChanged"_s);
        signal << playerInterface << QVariantMap{{name, value}} << QStringList();
        m_connection.send(signal);
    }

    QString introspect(const QString &) const override { return {}; }

    // Returning true tells Qt that the message is dealt with, even when no reply was sent, which
    // is how a silent player leaves its caller waiting. Returning false makes Qt answer with an
    // error, as for interfaces this player does not have.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        if (!answers)
            return true; // taken, and never answered
        if (message.interface() == propertiesInterface) {
            const QVariantMap &properties = arguments.value(0).toString() == rootInterface ? root : player;
            if (message.member() == "GetAll"_L1)
                return connection.send(message.createReply(QVariant::fromValue(properties)));
            // Get has to reply with a D-Bus variant, hence the QDBusVariant around the value; the
            // bare value would go out under its own type.
            if (message.member() == "Get"_L1)
                return connection.send(message.createReply(
                    QVariant::fromValue(QDBusVariant(properties.value(arguments.value(1).toString())))));
            return false;
        }
        if (message.interface() != playerInterface)
            return false;
        // Both lists grow together, so the index of a name in `calls` also finds its arguments.
        // Property reads returned earlier and are not recorded.
        calls.append(message.member());
        callArguments.append(arguments);
        // Play is the one call that changes the player's state, and its signal leaves before the
        // reply. Pause and the others are only recorded, so the status stays as the test set it.
        if (message.member() == "Play"_L1)
            change(u"PlaybackStatus"_s, u"Playing"_s);
        return connection.send(message.createReply());
    }

    // Tests edit these maps directly to set up a player before the bridge reads it; a change the
    // bridge should hear about goes through change().
    QVariantMap root;
    QVariantMap player;
    QStringList calls;
    QList<QList<QVariant>> callArguments;
    bool answers = true;

private:
    QDBusConnection m_connection;
};

// GoogleTest builds a new fixture for each test, so each has a bus of its own and sees no players
// from another. `artworks` maps an artwork key to its base64 text and is filled by waitForList as
// it reads.
class MprisBridgeDBus : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address().isEmpty());
        art = testenv::freshFolder(u"art"_s) + u"/cover.png"_s;
        QImage cover(4, 4, QImage::Format_RGB32);
        cover.fill(Qt::red);
        ASSERT_TRUE(cover.save(art, "PNG"));
    }

    // Starts the bridge on the private bus and waits for a player list that `wanted` accepts.
    QJsonObject waitForList(QProcess &bridge, const std::function<bool(const QJsonObject &)> &wanted)
    {
        QJsonObject found;
        // Keeps events running between looks at the output, so the fake players can answer the
        // bridge meanwhile. On a timeout the failure is recorded and an empty object returned,
        // whose lookups give default values.
        const bool came = QTest::qWaitFor(
            [&] {
                // Takes every complete line there is, so the last accepted list wins. Lines read
                // here are used up: a later call sees only what the bridge prints afterwards.
                while (bridge.canReadLine()) {
                    const QJsonObject line = QJsonDocument::fromJson(bridge.readLine()).object();
                    if (line.contains("artwork"_L1))
                        artworks.insert(line.value("artworkKey"_L1).toString(), line.value("artwork"_L1).toString());
                    else if (line.contains("players"_L1) && wanted(line))
                        found = line;
                }
                return !found.isEmpty();
            },
            10000);
        EXPECT_TRUE(came);
        return found;
    }

    // A failed ASSERT in here ends this helper only, not the test that called it.
    void startBridge(QProcess &bridge, const QStringList &arguments = {})
    {
        bridge.setProcessEnvironment(bus.environment());
        bridge.start(bridgePath(), arguments);
        ASSERT_TRUE(bridge.waitForStarted(10000));
    }

    PrivateSessionBus bus;
    QString art;
    QHash<QString, QString> artworks;
};

// Gives an empty object when no player has the key, so reading a field from the result needs no
// check first.
QJsonObject playerNamed(const QJsonObject &list, const QString &key)
{
    for (const QJsonValue &player : list.value("players"_L1).toArray()) {
        if (player.toObject().value("key"_L1).toString() == key)
            return player.toObject();
    }
    return {};
}

} // namespace

// Five players are on the bus but the awaited list has three, A, B and Odd: C has no title and
// Silent never replies.
TEST_F(MprisBridgeDBus, ListsPlayersSendsLocalArtAndCarriesCommands)
{
    FakePlayer a(bus.address(), u"A"_s);
    a.player.insert(u"PlaybackStatus"_s, u"Playing"_s);
    FakePlayer b(bus.address(), u"B"_s);
    b.setMetadata({{u"xesam:title"_s, u"Song B"_s}, {u"mpris:artUrl"_s, QUrl::fromLocalFile(art).toString()},
                   {u"mpris:trackid"_s, QVariant::fromValue(QDBusObjectPath(u"/track/1"_s))}});
    FakePlayer untitled(bus.address(), u"C"_s);
    untitled.setMetadata({});
    // Impossible values are left out, and a player that never answers holds nothing up.
    FakePlayer odd(bus.address(), u"Odd"_s);
    odd.setMetadata({{u"xesam:title"_s, u"Odd"_s}, {u"mpris:length"_s, qint64(-5)}});
    odd.player.insert(u"Rate"_s, std::nan(""));
    odd.player.insert(u"Position"_s, qint64(-1));
    FakePlayer silent(bus.address(), u"Silent"_s);
    silent.answers = false;

    QProcess bridge;
    startBridge(bridge);
    const QJsonObject list = waitForList(bridge, [](const QJsonObject &line) {
        return line.value("players"_L1).toArray().size() == 3 && line.contains("current"_L1);
    });
    const QJsonObject strange = playerNamed(list, u"Odd"_s);
    EXPECT_FALSE(strange.contains("duration"_L1) || strange.contains("rate"_L1) || strange.contains("elapsed"_L1));
    EXPECT_EQ(list.value("current"_L1).toString(), u"A"_s);
    const QJsonObject first = playerNamed(list, u"A"_s);
    EXPECT_EQ(first.value("title"_L1).toString(), u"Song A"_s);
    EXPECT_EQ(first.value("artist"_L1).toString(), u"One, Two"_s);
    EXPECT_EQ(first.value("bundle"_L1).toString(), u"org.example.A"_s);
    EXPECT_EQ(first.value("app"_L1).toString(), u"Player A"_s);
    EXPECT_TRUE(first.value("playing"_L1).toBool());
    // Seconds in the list, microseconds on the bus: 180'000'000 becomes 180.0 and 5'000'000
    // becomes 5.0.
    EXPECT_EQ(first.value("duration"_L1).toDouble(), 180.0);
    EXPECT_EQ(first.value("elapsed"_L1).toDouble(), 5.0);
    EXPECT_EQ(first.value("commands"_L1).toArray(), (QJsonArray{0, 1, 2, 4, 24}));
    const QString artKey = playerNamed(list, u"B"_s).value("artworkKey"_L1).toString();
    EXPECT_EQ(artKey.size(), 64);
    // The picture goes out before the first list that names it.
    ASSERT_TRUE(artworks.contains(artKey));
    QFile file(art);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Equal byte for byte once decoded, so the bridge passes the picture file on as it is instead
    // of encoding it anew.
    EXPECT_EQ(QByteArray::fromBase64(artworks.value(artKey).toLatin1()), file.readAll());

    // A command to a named player reaches it, and a player that starts becomes the current one.
    bridge.write("cmd B 0\nseek B 12.50\ncmd 4\n");
    const QJsonObject after = waitForList(bridge, [](const QJsonObject &line) {
        return line.value("current"_L1).toString() == "B"_L1;
    });
    EXPECT_TRUE(playerNamed(after, u"B"_s).value("playing"_L1).toBool());
    // The calls reach the players independently of the lists, so their number is awaited before
    // the names are compared.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.calls.size() == 2 && a.calls.size() == 1; }, 10000));
    EXPECT_EQ(b.calls, (QStringList{u"Play"_s, u"SetPosition"_s}));
    EXPECT_EQ(a.calls, QStringList{u"Next"_s});

    // The end of its input is the bridge's cue to finish, with exit code 0.
    bridge.closeWriteChannel();
    ASSERT_TRUE(bridge.waitForFinished(10000));
    EXPECT_EQ(bridge.exitCode(), 0);
}

TEST_F(MprisBridgeDBus, SystemAndQueryModesWriteTheCurrentPlayer)
{
    QProcess empty;
    startBridge(empty, {u"--query"_s});
    // Blocking is fine here: there is no player yet that would have to answer from this thread.
    ASSERT_TRUE(empty.waitForFinished(10000));
    EXPECT_EQ(empty.readAll(), QByteArray("{}\n"));

    FakePlayer a(bus.address(), u"A"_s);
    a.player.insert(u"PlaybackStatus"_s, u"Playing"_s);
    QProcess query;
    startBridge(query, {u"--query"_s});
    // The players answer from this thread, so it waits with its events running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return query.state() == QProcess::NotRunning; }, 10000));
    const QJsonObject object = QJsonDocument::fromJson(query.readAll()).object();
    EXPECT_EQ(object.keys().size(), 12);
    EXPECT_EQ(object.value("title"_L1).toString(), u"Song A"_s);
    // An explicit null is required: for a missing key Qt gives an undefined value, for which
    // isNull() is false.
    EXPECT_TRUE(object.value("parent"_L1).isNull());
    EXPECT_TRUE(object.value("playing"_L1).toBool());
}

TEST_F(MprisBridgeDBus, EndsWithThreeWithoutASessionBus)
{
    QProcess bridge;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // An address that leads nowhere is set rather than the variable removed, since without it a
    // D-Bus library may look for the user's bus in its default place.
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, u"unix:path="_s + testenv::freshFolder(u"nobus"_s) + u"/none"_s);
    bridge.setProcessEnvironment(environment);
    bridge.start(bridgePath(), {});
    ASSERT_TRUE(bridge.waitForFinished(10000));
    EXPECT_EQ(bridge.exitCode(), 3);
}

TEST_F(MprisBridgeDBus, TheMonitorFollowsTheLastPlayerToStart)
{
    FakePlayer a(bus.address(), u"A"_s);
    a.player.insert(u"PlaybackStatus"_s, u"Playing"_s);
    FakePlayer b(bus.address(), u"B"_s);
    b.setMetadata({{u"xesam:title"_s, u"Song B"_s}, {u"mpris:artUrl"_s, QUrl::fromLocalFile(art).toString()}});
    // A 1 MB title reaches the monitor cut, not whole.
    FakePlayer loud(bus.address(), u"Loud"_s);
    loud.setMetadata({{u"xesam:title"_s, QString(1'000'000, u'x')}});

    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    // The monitor is given no bus address, so the bridge it launches finds the private bus through
    // this process's environment. The old value comes back once the monitor has been told that
    // music is wanted.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    platform::FakeActivitySource source;
    kit::PellmarActivity activity({&source}, scheduler);
    kit::NowPlayingMonitor monitor(activity, scheduler, clock, bridgePath());
    monitor.setWantsMusic([] { return true; });
    qputenv("DBUS_SESSION_BUS_ADDRESS", before);

    const auto ids = [&] {
        QStringList result;
        for (const kit::NowPlayingSource &playing : monitor.sources())
            result.append(playing.id());
        return result;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ids() == QStringList{u"A"_s, u"B"_s, u"Loud"_s}; }, 10000)) << ids().join(u' ').toStdString();
    EXPECT_EQ(monitor.selectedID(), u"A"_s);
    // The title of 1'000'000 characters arrives as its first 4096.
    EXPECT_EQ(monitor.sources().last().title.size(), 4096);

    // Moves the monitor's clock on, so that B starts at a later time than A.
    clock.advance(1);
    b.change(u"PlaybackStatus"_s, u"Playing"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ids().first() == u"B"_s; }, 10000));
    EXPECT_EQ(monitor.selectedID(), u"B"_s);
    // Only B names a cover, and 4 by 4 is the size of the picture SetUp saved.
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.artwork(monitor.sources().first()).has_value(); }, 10000));
    EXPECT_EQ(monitor.artwork(monitor.sources().first())->size(), QSize(4, 4));

    monitor.stop();
}

namespace {

// Runs one of the bridge's one-shot forms on the private bus and gives what it printed. The
// players answer from this thread, so it waits with its events running.
QByteArray runOnce(PrivateSessionBus &bus, const QStringList &arguments)
{
    QProcess once;
    once.setProcessEnvironment(bus.environment());
    once.start(bridgePath(), arguments);
    // EXPECT rather than ASSERT, because a fatal check cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(once.waitForStarted(10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return once.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(once.exitCode(), 0) << arguments.join(u' ').toStdString();
    return once.readAll();
}

} // namespace

TEST_F(MprisBridgeDBus, OneShotFormsCarryACommandOrReadAPlayer)
{
    FakePlayer a(bus.address(), u"A"_s);
    a.player.insert(u"PlaybackStatus"_s, u"Playing"_s);
    a.setMetadata({{u"xesam:title"_s, u"Song A"_s}, {u"xesam:artist"_s, QStringList{u"One"_s, u"Two"_s}},
                   {u"mpris:length"_s, qint64(215'000'000)},
                   {u"mpris:trackid"_s, QVariant::fromValue(QDBusObjectPath(u"/track/7"_s))}});
    FakePlayer stopped(bus.address(), u"Stopped"_s);
    stopped.player.insert(u"PlaybackStatus"_s, u"Stopped"_s);

    struct Case {
        QStringList arguments;
        QByteArray output;
        QStringList calls;
    };
    // Without --player the command goes to the current player, here A. The fields are joined by
    // "||", with times in whole seconds: 5'000'000 and 215'000'000 microseconds print as 5 and
    // 215. A stopped or unknown player prints nothing, yet runOnce still expects exit code 0.
    const Case cases[] = {
        {{u"--command"_s, u"2"_s}, "", {u"PlayPause"_s}},
        {{u"--player"_s, u"A"_s, u"--command"_s, u"1"_s}, "", {u"Pause"_s}},
        {{u"--seek"_s, u"42.46"_s}, "", {u"SetPosition"_s}},
        {{u"--player"_s, u"A"_s, u"--fields"_s}, "Song A||One, Two||playing||5||215\n", {}},
        {{u"--player"_s, u"Stopped"_s, u"--fields"_s}, "", {}},
        {{u"--player"_s, u"nobody"_s, u"--fields"_s}, "", {}},
        {{u"--player"_s, u"nobody"_s, u"--command"_s, u"0"_s}, "", {}},
    };
    for (const Case &c : cases) {
        // The same player serves all the runs, so its records are emptied before each.
        a.calls.clear();
        a.callArguments.clear();
        EXPECT_EQ(runOnce(bus, c.arguments), c.output) << c.arguments.join(u' ').toStdString();
        // The run ended only once the player had answered the call.
        EXPECT_EQ(a.calls, c.calls) << c.arguments.join(u' ').toStdString();
    }
    EXPECT_TRUE(stopped.calls.isEmpty());

    a.callArguments.clear();
    // Run once more for the arguments, as the table compares only method names. SetPosition takes
    // the track first and the time second: 42.46 seconds is 42'460'000 microseconds.
    runOnce(bus, {u"--seek"_s, u"42.46"_s});
    ASSERT_EQ(a.callArguments.size(), 1);
    EXPECT_EQ(a.callArguments.first().value(1).toLongLong(), 42'460'000);
}

TEST_F(MprisBridgeDBus, TheMonitorsCommandsReachThePlayer)
{
    FakePlayer a(bus.address(), u"A"_s);
    a.player.insert(u"PlaybackStatus"_s, u"Playing"_s);
    a.setMetadata({{u"xesam:title"_s, u"Song A"_s}, {u"mpris:length"_s, qint64(180'000'000)},
                   {u"mpris:trackid"_s, QVariant::fromValue(QDBusObjectPath(u"/track/1"_s))}});

    const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    platform::FakeActivitySource source;
    kit::PellmarActivity activity({&source}, scheduler);
    kit::NowPlayingMonitor monitor(activity, scheduler, clock, bridgePath());
    monitor.setWantsMusic([] { return true; });
    qputenv("DBUS_SESSION_BUS_ADDRESS", before);
    ASSERT_TRUE(QTest::qWaitFor([&] { return monitor.sources().size() == 1; }, 10000));
    ASSERT_TRUE(monitor.sources().first().isPlaying);

    monitor.togglePlayback();
    // Checked with no wait in between: the monitor shows the pause at once, without hearing from
    // the player. The fake never reports a pause, so this cannot come from it.
    EXPECT_FALSE(monitor.sources().first().isPlaying);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.calls.contains(u"Pause"_s); }, 10000));

    monitor.seek(42.456);
    // The monitor keeps the exact 42.456, while the player gets the time rounded to hundredths of
    // a second: 42.46, or 42'460'000 microseconds.
    EXPECT_EQ(monitor.sources().first().elapsed, 42.456);
    ASSERT_TRUE(QTest::qWaitFor([&] { return a.calls.contains(u"SetPosition"_s); }, 10000));
    const QList<QVariant> arguments = a.callArguments.at(a.calls.indexOf(u"SetPosition"_s));
    EXPECT_EQ(arguments.value(0).value<QDBusObjectPath>().path(), u"/track/1"_s);
    EXPECT_EQ(arguments.value(1).toLongLong(), 42'460'000);

    monitor.stop();
}
