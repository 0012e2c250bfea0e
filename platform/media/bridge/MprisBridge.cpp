/*
 * Follows the media players on the session bus and writes what they play as lines on standard
 * output; in players mode it also takes commands from standard input. start() subscribes to the
 * bus, then follow() and readAll() fill one Player for each name. Later signals update that Player
 * and call changed(), which schedules one write(). The query and one-time modes instead wait for
 * the first replies and end in finishQuery(). A name is in both m_players and m_order or in
 * neither, and currentKey() relies on that. All of it runs from the Qt event loop.
 */
#include "platform/media/bridge/MprisBridge.h"

#include "kit/files/PrivateFile.h"
#include "kit/foundation/Base64.h"
#include "kit/json/Sha256.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMimeDatabase>
#include <QSocketNotifier>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

const QString prefix = u"org.mpris.MediaPlayer2."_s;
const QString objectPath = u"/org/mpris/MediaPlayer2"_s;
const QString rootInterface = u"org.mpris.MediaPlayer2"_s;
const QString playerInterface = u"org.mpris.MediaPlayer2.Player"_s;
const QString propertiesInterface = u"org.freedesktop.DBus.Properties"_s;
// What one press of a skip button moves, in seconds.
constexpr double skipSeconds = 15;

double nowSeconds()
{
    return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

// D-Bus hands nested dictionaries over still marshalled.
QVariant unmarshalled(const QVariant &value)
{
    if (value.userType() == qMetaTypeId<QDBusVariant>())
        return unmarshalled(value.value<QDBusVariant>().variant());
    if (value.userType() == qMetaTypeId<QDBusArgument>()) {
        const auto argument = value.value<QDBusArgument>();
        if (argument.currentType() == QDBusArgument::MapType)
            return qdbus_cast<QVariantMap>(argument);
        if (argument.currentType() == QDBusArgument::ArrayType)
            return qdbus_cast<QStringList>(argument);
    }
    return value;
}

QString cut(const QString &text)
{
    return text.left(MprisBridge::longestText);
}

// Missing values, text that is no number, infinity and NaN all become nothing, so what reaches the
// JSON output is a finite number.
std::optional<double> finiteNumber(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

} // namespace

// The key is the bus name without the common prefix: "org.mpris.MediaPlayer2.abc" gives "abc". The
// name must start with the prefix, since this only cuts by length; command() and systemObject()
// put the prefix back to find the player.
QString mprisPlayerKey(const QString &service)
{
    return service.mid(prefix.size());
}

MprisBridge::MprisBridge(Mode mode, QObject *parent) : QObject(parent), m_mode(mode)
{
    m_writeSoon = new QTimer(this);
    m_writeSoon->setSingleShot(true);
    // A zero interval fires once control is back in the event loop, so several changes handled in
    // one go lead to a single write.
    m_writeSoon->setInterval(0);
    connect(m_writeSoon, &QTimer::timeout, this, &MprisBridge::write);
    m_rewrite = new QTimer(this);
    m_rewrite->setSingleShot(true);
    m_rewrite->setInterval(systemRewrite);
    // Repeats the system object even when nothing changed. Clearing the last line keeps write()
    // from taking the new one for a duplicate.
    connect(m_rewrite, &QTimer::timeout, this, [this] {
        m_lastWritten.clear();
        write();
    });
}

MprisBridge::MprisBridge(OneShot once, QObject *parent) : MprisBridge(Mode::once, parent)
{
    m_once = std::move(once);
}

MprisBridge::~MprisBridge() = default;

// Returns false, with nothing set up, when there is no session bus. The signals are connected
// before the names are listed, so a player that appears in between is still announced.
bool MprisBridge::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    // A reader that went away is a failed write, which ends the bridge, not a signal that kills it.
    std::signal(SIGPIPE, SIG_IGN);
    connect(bus.interface(), &QDBusConnectionInterface::serviceOwnerChanged, this, &MprisBridge::ownerChanged);
    // The empty service name accepts these signals from any sender; the handlers then drop senders
    // that are not a followed player.
    bus.connect(QString(), objectPath, propertiesInterface, u"PropertiesChanged"_s, this,
                SLOT(propertiesChanged(QDBusMessage)));
    bus.connect(QString(), objectPath, playerInterface, u"Seeked"_s, this, SLOT(seeked(QDBusMessage)));
    if (m_mode == Mode::players) {
        ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
        // Standard input was just made non-blocking, so readInput() can read until nothing is left
        // without stalling the event loop.
        m_input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(m_input, &QSocketNotifier::activated, this, &MprisBridge::readInput);
    }
    QStringList names = bus.interface()->registeredServiceNames().value();
    // Sorting gives the players found at the start the same order in every run; players that
    // appear later are appended.
    names.sort();
    for (const QString &name : names) {
        if (name.startsWith(prefix))
            follow(name);
    }
    if (m_mode == Mode::query || m_mode == Mode::once) {
        // A backstop for the case that some reply never gets counted; normally the last reply ends
        // the run sooner. It allows half a second beyond the time limit of a single call.
        QTimer::singleShot(callTimeout + 500, this, &MprisBridge::finishQuery);
        // With no player there is no reply to wait for. The call is put off to the event loop
        // because quit() has no effect before the loop runs.
        if (m_pendingCalls == 0)
            QTimer::singleShot(0, this, &MprisBridge::finishQuery);
    } else {
        changed();
    }
    return true;
}

void MprisBridge::follow(const QString &service)
{
    if (m_players.contains(service))
        return;
    Player player;
    player.service = service;
    // Signals carry the sender's unique name, such as ":1.42", not the well-known one, so the
    // owner is kept for playerFor() to match.
    player.owner = QDBusConnection::sessionBus().interface()->serviceOwner(service).value();
    m_players.insert(service, player);
    m_order.append(service);
    readAll(service);
}

void MprisBridge::forget(const QString &service)
{
    if (m_players.remove(service) == 0)
        return;
    m_order.removeAll(service);
    changed();
}

// Sends one GetAll for each of the two interfaces without waiting. The handlers hold the service
// name rather than a Player, because the player may be gone when the reply comes, and then the
// reply is ignored.
void MprisBridge::readAll(const QString &service)
{
    for (const QString &interface : {rootInterface, playerInterface}) {
        QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, propertiesInterface, u"GetAll"_s);
        call << interface;
        ++m_pendingCalls;
        auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, callTimeout), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, service] {
            watcher->deleteLater();
            // Failed replies count as well, so a player that answers with an error cannot hold up
            // the end of a query.
            --m_pendingCalls;
            const QDBusPendingReply<QVariantMap> reply = *watcher;
            const auto found = m_players.find(service);
            if (!reply.isError() && found != m_players.end()) {
                // The reply for the root interface has no position and must not renew the stamp,
                // which has to match the moment the position was read.
                if (reply.value().contains(u"Position"_s))
                    found->stamp = nowSeconds();
                applyProperties(*found, reply.value());
                changed();
            }
            if ((m_mode == Mode::query || m_mode == Mode::once) && m_pendingCalls == 0)
                finishQuery();
        });
    }
}

void MprisBridge::readPosition(const QString &service)
{
    QDBusMessage call = QDBusMessage::createMethodCall(service, objectPath, propertiesInterface, u"Get"_s);
    call << playerInterface << u"Position"_s;
    auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, callTimeout), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher, service] {
        watcher->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *watcher;
        const auto found = m_players.find(service);
        if (reply.isError() || found == m_players.end())
            return;
        // Position and stamp are replaced together. An answer that is not a number clears the
        // position, and the record then leaves out both.
        found->position = finiteNumber(reply.value().variant());
        found->stamp = nowSeconds();
        changed();
    });
}

// Changes only the properties that are present, so it serves full replies and partial change
// signals alike. Metadata is the exception within itself: the new map replaces the old one whole,
// so entries of the previous track do not linger. Unknown names are ignored.
void MprisBridge::applyProperties(Player &player, const QVariantMap &properties)
{
    for (auto it = properties.cbegin(); it != properties.cend(); ++it) {
        const QVariant value = unmarshalled(it.value());
        const QString &name = it.key();
        if (name == "Identity"_L1)
            player.identity = cut(value.toString());
        else if (name == "DesktopEntry"_L1)
            player.desktopEntry = cut(value.toString());
        else if (name == "PlaybackStatus"_L1) {
            const QString status = value.toString();
            // The number is taken only on the change to Playing, not when Playing is reported
            // again. If A starts and gets 1 and B then gets 2, B is the current player; if A is
            // paused and resumed, it gets 3 and takes over.
            if (status == "Playing"_L1 && player.status != "Playing"_L1)
                player.playingSince = ++m_startCounter;
            player.status = status;
        } else if (name == "Metadata"_L1)
            player.metadata = value.toMap();
        else if (name == "Position"_L1)
            player.position = finiteNumber(value);
        else if (name == "Rate"_L1)
            player.rate = finiteNumber(value);
        else if (name == "CanPlay"_L1)
            player.canPlay = value.toBool();
        else if (name == "CanPause"_L1)
            player.canPause = value.toBool();
        else if (name == "CanGoNext"_L1)
            player.canGoNext = value.toBool();
        else if (name == "CanGoPrevious"_L1)
            player.canGoPrevious = value.toBool();
        else if (name == "CanSeek"_L1)
            player.canSeek = value.toBool();
    }
}

// Accepts either the well-known name, as command() passes it, or the unique name a signal comes
// from. The pointer leads into m_players, so it must not be held while players are added or
// removed.
MprisBridge::Player *MprisBridge::playerFor(const QString &ownerOrService)
{
    if (auto found = m_players.find(ownerOrService); found != m_players.end())
        return &*found;
    for (Player &player : m_players) {
        if (player.owner == ownerOrService)
            return &player;
    }
    return nullptr;
}

void MprisBridge::ownerChanged(const QString &name, const QString &, const QString &newOwner)
{
    if (!name.startsWith(prefix))
        return;
    // The old entry goes first even if the name only passed to a new owner, since follow() ignores
    // a name it already has. The new owner thus starts with an empty Player and is read afresh.
    forget(name);
    if (!newOwner.isEmpty())
        follow(name);
}

void MprisBridge::propertiesChanged(const QDBusMessage &message)
{
    Player *player = playerFor(message.service());
    const QList<QVariant> arguments = message.arguments();
    // The sender must be a followed player, and the interface name and the changed properties must
    // both be there before they are read below.
    if (!player || arguments.size() < 2)
        return;
    const QString interface = arguments.at(0).toString();
    if (interface != playerInterface && interface != rootInterface)
        return;
    applyProperties(*player, qdbus_cast<QVariantMap>(arguments.at(1)));
    // The position is not announced as it moves; reading it again gives the new stamp.
    if (interface == playerInterface)
        readPosition(player->service);
    // The other properties are written without waiting for the position, whose reply calls
    // changed() again.
    changed();
}

void MprisBridge::seeked(const QDBusMessage &message)
{
    Player *player = playerFor(message.service());
    if (!player || message.arguments().isEmpty())
        return;
    player->position = finiteNumber(message.arguments().constFirst());
    player->stamp = nowSeconds();
    changed();
}

void MprisBridge::readInput()
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return; // nothing more for now
        // Zero bytes means the other end closed the input, and the bridge ends with it. The
        // notifier is switched off because a closed input stays readable and would keep firing.
        if (got == 0) {
            m_input->setEnabled(false);
            QCoreApplication::quit();
            return;
        }
        // Input arrives in arbitrary pieces, so an unfinished line stays here until its newline
        // comes: "cmd " followed by "2\n" runs as one command.
        m_pendingInput.append(buffer, got);
        qsizetype newline;
        while ((newline = m_pendingInput.indexOf('\n')) >= 0) {
            command(QString::fromUtf8(m_pendingInput.first(newline)));
            m_pendingInput.remove(0, newline + 1);
        }
        // No command is long; a runaway line is dropped rather than kept.
        if (m_pendingInput.size() > 65536)
            m_pendingInput.clear();
    }
}

// Takes "cmd 2" or "seek 90" for the current player, and "cmd abc 2" or "seek abc 90" for the
// player with key "abc". Returns the pending call so that finishOnce() can wait for it;
// readInput() lets it go. Nothing is returned, and nothing sent, when the line is malformed, the
// player is unknown or the value is not a finite number.
std::optional<QDBusPendingCall> MprisBridge::command(const QString &line)
{
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    if (words.size() < 2 || words.size() > 3 || (words[0] != "cmd"_L1 && words[0] != "seek"_L1))
        return std::nullopt;
    const QString key = words.size() == 3 ? words[1] : currentKey();
    const Player *player = key.isEmpty() ? nullptr : playerFor(prefix + key);
    bool ok = false;
    const double value = words.last().toDouble(&ok);
    if (!player || !ok || !std::isfinite(value))
        return std::nullopt;
    const auto send = [player](const QString &method, const QList<QVariant> &arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(player->service, objectPath, playerInterface, method);
        call.setArguments(arguments);
        return std::optional<QDBusPendingCall>(QDBusConnection::sessionBus().asyncCall(call, callTimeout));
    };
    const auto microseconds = [](double seconds) { return qint64(std::llround(seconds * 1e6)); };
    if (words[0] == "seek"_L1) {
        // SetPosition takes an absolute time but needs the track's object path; a target below
        // zero becomes zero.
        const auto track = player->metadata.value(u"mpris:trackid"_s);
        if (track.userType() == qMetaTypeId<QDBusObjectPath>())
            return send(u"SetPosition"_s, {track, microseconds(std::max(0.0, value))});
        // Without a track path the move is relative to the position held. From 60 s, "seek 90"
        // sends 90000000 - 60000000 = 30000000 microseconds. With no position there is nothing to
        // measure from.
        if (player->position)
            return send(u"Seek"_s, {microseconds(value) - qint64(*player->position)});
        return std::nullopt;
    }
    switch (int(value)) {
    case 0: return send(u"Play"_s, {});
    case 1: return send(u"Pause"_s, {});
    case 2: return send(u"PlayPause"_s, {});
    case 4: return send(u"Next"_s, {});
    case 5: return send(u"Previous"_s, {});
    case 17: return send(u"Seek"_s, {microseconds(skipSeconds)});
    case 18: return send(u"Seek"_s, {microseconds(-skipSeconds)});
    default: return std::nullopt;
    }
}

void MprisBridge::changed()
{
    // The one-time forms write once, at their end.
    if (m_mode != Mode::query && m_mode != Mode::once)
        m_writeSoon->start();
}

// Picks, among the players that are playing, the one that started last. The result is empty when
// none plays, so a paused player is never the current one.
QString MprisBridge::currentKey() const
{
    const Player *current = nullptr;
    for (const QString &service : m_order) {
        const Player &player = *m_players.constFind(service);
        if (player.status != "Playing"_L1)
            continue;
        if (!current || player.playingSince > current->playingSince)
            current = &player;
    }
    return current ? mprisPlayerKey(current->service) : QString();
}

// Builds the JSON for one player, leaving out what is unknown. A player without a title gives an
// empty object, which the callers take as nothing to show. Times go from microseconds to seconds,
// so a length of 125500000 becomes 125.5. In players mode it may also write an artwork line at
// once, which therefore comes before the list that names its key.
QJsonObject MprisBridge::playerRecord(const QString &key, const Player &player)
{
    const QString title = cut(unmarshalled(player.metadata.value(u"xesam:title"_s)).toString());
    if (title.isEmpty())
        return {};
    QJsonObject record{{u"key"_s, key}, {u"title"_s, title}, {u"playing"_s, player.status == "Playing"_L1}};
    const QStringList artists = unmarshalled(player.metadata.value(u"xesam:artist"_s)).toStringList();
    if (!artists.isEmpty())
        record.insert(u"artist"_s, cut(artists.join(u", "_s)));
    if (!player.desktopEntry.isEmpty())
        record.insert(u"bundle"_s, player.desktopEntry);
    if (!player.identity.isEmpty())
        record.insert(u"app"_s, player.identity);
    if (const auto length = finiteNumber(unmarshalled(player.metadata.value(u"mpris:length"_s))); length && *length > 0)
        record.insert(u"duration"_s, *length / 1e6);
    // The stamp says when this position was true, so the two are given together or not at all.
    if (player.position && *player.position >= 0) {
        record.insert(u"elapsed"_s, *player.position / 1e6);
        record.insert(u"stamp"_s, player.stamp);
    }
    if (player.rate)
        record.insert(u"rate"_s, *player.rate);
    QJsonArray commands;
    if (player.canPlay)
        commands.append(0);
    if (player.canPause)
        commands.append(1);
    // Play/pause is offered when either half is possible.
    if (player.canPlay || player.canPause)
        commands.append(2);
    if (player.canGoNext)
        commands.append(4);
    if (player.canGoPrevious)
        commands.append(5);
    if (player.canSeek)
        commands.append(24);
    record.insert(u"commands"_s, commands);
    const QString art = unmarshalled(player.metadata.value(u"mpris:artUrl"_s)).toString();
    if (!art.isEmpty() && art.size() <= longestText) {
        // The key is a hash of the address, not of the picture, so it is known without opening the
        // file.
        const QString artKey = kit::sha256HexOf(art.toUtf8());
        record.insert(u"artworkKey"_s, artKey);
        sendArtwork(artKey, art);
    }
    return record;
}

void MprisBridge::sendArtwork(const QString &key, const QString &url)
{
    if (m_mode != Mode::players || m_sentArtwork.contains(key))
        return;
    // Sent once a key; a bridge that has seen very many forgets them rather than grow.
    if (m_sentArtwork.size() > 1024)
        m_sentArtwork.clear();
    // The key is marked before the checks below, so art that is remote, too large or unreadable is
    // not tried again at each write.
    m_sentArtwork.insert(key);
    const QUrl location(url);
    if (!location.isLocalFile())
        return; // remote art is not fetched: nothing here goes online
    const QFileInfo info(location.toLocalFile());
    if (!info.isFile() || info.size() > largestArtwork)
        return;
    if (!QMimeDatabase().mimeTypeForFile(info).name().startsWith("image/"_L1))
        return;
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly))
        return;
    // One byte more than allowed is asked for, so a file that grew after the size check is noticed
    // and dropped.
    const QByteArray bytes = file.read(largestArtwork + 1);
    if (bytes.isEmpty() || bytes.size() > largestArtwork)
        return;
    // Base64 turns each started group of three bytes into four characters: 4 bytes give (4 + 2) /
    // 3 * 4 = 8. The buffer must have this full size before encoding, because the encoder writes
    // straight into it.
    QByteArray encoded((bytes.size() + 2) / 3 * 4, Qt::Uninitialized);
    kit::base64Encode(bytes, encoded.data());
    const QJsonObject line{{u"artworkKey"_s, key}, {u"artwork"_s, QString::fromLatin1(encoded)}};
    if (!kit::writeAllToDescriptor(STDOUT_FILENO, QByteArray(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n')))
        QCoreApplication::quit();
}

// Describes only the current player, or gives an empty object when none is playing. Unlike a
// player's record, a filled object has every name present, with null for what is unknown.
QJsonObject MprisBridge::systemObject()
{
    const QString key = currentKey();
    const auto player = m_players.constFind(prefix + key);
    if (key.isEmpty() || player == m_players.cend())
        return {};
    const QJsonObject record = playerRecord(key, *player);
    if (record.isEmpty())
        return {};
    const auto orNull = [&record](const QString &name) { return record.contains(name) ? record.value(name) : QJsonValue(); };
    return {{u"commands"_s, record.value(u"commands"_s)}, {u"skip"_s, QJsonValue()},
            {u"bundle"_s, orNull(u"bundle"_s)},           {u"parent"_s, QJsonValue()},
            {u"app"_s, orNull(u"app"_s)},                 {u"title"_s, record.value(u"title"_s)},
            {u"artist"_s, orNull(u"artist"_s)},           {u"duration"_s, orNull(u"duration"_s)},
            {u"elapsed"_s, orNull(u"elapsed"_s)},         {u"rate"_s, orNull(u"rate"_s)},
            {u"stamp"_s, orNull(u"stamp"_s)},             {u"playing"_s, record.value(u"playing"_s)}};
}

void MprisBridge::write()
{
    QByteArray line;
    if (m_mode == Mode::players) {
        QJsonArray players;
        for (const QString &service : std::as_const(m_order)) {
            const QJsonObject record = playerRecord(mprisPlayerKey(service), m_players[service]);
            if (!record.isEmpty())
                players.append(record);
        }
        QJsonObject list{{u"players"_s, players}};
        if (const QString current = currentKey(); !current.isEmpty())
            list.insert(u"current"_s, current);
        line = QJsonDocument(list).toJson(QJsonDocument::Compact);
    } else {
        line = QJsonDocument(systemObject()).toJson(QJsonDocument::Compact);
        if (m_mode == Mode::system) {
            // An unchanged object is not written again while the rewrite timer runs. Any line that
            // is written restarts the timer, so the repeat is counted from the last output.
            if (QString::fromUtf8(line) == m_lastWritten && m_rewrite->isActive())
                return;
            m_lastWritten = QString::fromUtf8(line);
            m_rewrite->start();
        }
    }
    if (!kit::writeAllToDescriptor(STDOUT_FILENO, QByteArray(line + '\n')))
        QCoreApplication::quit();
}

// Both the backstop timer and the last reply can lead here. In query mode the change of mode below
// makes a second call return early, so the object is written once.
void MprisBridge::finishQuery()
{
    if (m_mode == Mode::once) {
        finishOnce();
        return;
    }
    if (m_mode != Mode::query)
        return;
    m_mode = Mode::system; // write the object as the system mode does, once
    m_rewrite->stop();
    const QByteArray line = QJsonDocument(systemObject()).toJson(QJsonDocument::Compact);
    kit::writeAllToDescriptor(STDOUT_FILENO, QByteArray(line + '\n'));
    QCoreApplication::quit();
}

void MprisBridge::finishOnce()
{
    // The first call sets the flag and goes on; later ones return, so a command is not sent twice.
    if (std::exchange(m_onceDone, true))
        return;
    if (m_once.kind == OneShot::Kind::fields) {
        const auto player = m_players.constFind(prefix + m_once.player);
        // An unknown player or an empty result prints nothing, and the run still ends.
        if (player != m_players.cend()) {
            const QString line = fields(*player);
            if (!line.isEmpty())
                kit::writeAllToDescriptor(STDOUT_FILENO, QByteArray(line.toUtf8() + '\n'));
        }
        QCoreApplication::quit();
        return;
    }
    const QString verb = m_once.kind == OneShot::Kind::seek ? u"seek"_s : u"cmd"_s;
    // Without a named player the word is left out, as in "seek 90", and command() picks the
    // current player. By now the players have been read or have run out of time, which matters
    // because seeking uses their metadata and position.
    const QString target = m_once.player.isEmpty() ? QString() : m_once.player + u' ';
    const auto call = command(verb + u' ' + target + m_once.value);
    if (!call) {
        QCoreApplication::quit();
        return;
    }
    // The run ends once the player has taken the call (or the call has timed out).
    auto *watcher = new QDBusPendingCallWatcher(*call, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [] { QCoreApplication::quit(); });
}

// Gives title, artists, status, position and length as one line, such as
// "Song||Band||playing||61.5||240". An unknown or negative time leaves its field empty, so the
// places of the others do not shift. A player that is stopped or has no title or status gives an
// empty string.
QString MprisBridge::fields(const Player &player) const
{
    const QString title = cut(unmarshalled(player.metadata.value(u"xesam:title"_s)).toString());
    if (title.isEmpty() || player.status.isEmpty() || player.status == "Stopped"_L1)
        return {};
    const QStringList artists = unmarshalled(player.metadata.value(u"xesam:artist"_s)).toStringList();
    const auto seconds = [](std::optional<double> microseconds) {
        return microseconds && *microseconds >= 0 ? QString::number(*microseconds / 1e6) : QString();
    };
    // A field may not break the line; "||" inside one is left for the reader to refuse.
    QStringList values{title, cut(artists.join(u", "_s)), player.status.toLower(), seconds(player.position),
                       seconds(finiteNumber(unmarshalled(player.metadata.value(u"mpris:length"_s))))};
    for (QString &value : values) {
        for (QChar &c : value) {
            if (c == u'\n' || c == u'\r')
                c = u' ';
        }
    }
    return values.join(u"||"_s);
}

} // namespace platform
