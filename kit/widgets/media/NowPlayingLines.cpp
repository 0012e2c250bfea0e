/*
 * Turns the bridge's output bytes into sources in two stages. take() cuts the arriving chunks into
 * whole lines under a lock and carries an unfinished line over to the next call. read() then
 * parses a batch of lines, gathers the pictures and keeps only the last other object, since each
 * state replaces the one before. That object becomes a player list or the system's item, and both
 * kinds fill their sources through common().
 */
#include "kit/widgets/media/NowPlayingLines.h"

#include "kit/json/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kit {

namespace NowPlayingLines {

namespace {

// A value of another type gives none, just like a missing key; an empty string still counts as
// text.
std::optional<QString> text(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<double> number(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

// A list of whole numbers; anything else, even one fraction in it, gives the empty set.
std::set<int> commands(const QJsonObject &object)
{
    const QJsonValue value = object.value("commands"_L1);
    if (!value.isArray())
        return {};
    std::set<int> result;
    for (const QJsonValue &element : value.toArray()) {
        // The range is tested before the cast, because converting a double outside int's range is
        // undefined. [0, 2.0] gives {0, 2}, while [0, 2.5] gives the empty set and not {0}.
        const double code = element.toDouble(std::nan(""));
        if (!element.isDouble() || std::trunc(code) != code || code < std::numeric_limits<int>::min()
            || code > std::numeric_limits<int>::max())
            return {};
        result.insert(int(code));
    }
    return result;
}

// The fields player records and system objects share.
NowPlayingSource common(const QJsonObject &object, NowPlayingSource::Origin origin, QString title,
                        const AppNames &appNames)
{
    NowPlayingSource source;
    source.origin = std::move(origin);
    // "parent" wins over "bundle", and the name lookup below uses whichever of the two was found.
    source.appID = text(object, "parent"_L1);
    if (!source.appID)
        source.appID = text(object, "bundle"_L1);
    source.appName = text(object, "app"_L1);
    if (!source.appName && source.appID && appNames)
        source.appName = appNames(*source.appID);
    source.title = std::move(title);
    source.artist = text(object, "artist"_L1);
    source.isPlaying = object.value("playing"_L1).toBool(false);
    source.duration = number(object, "duration"_L1);
    source.elapsed = number(object, "elapsed"_L1);
    if (const auto stamp = number(object, "stamp"_L1))
        source.stamp = Date::fromUnixSeconds(*stamp);
    source.rate = number(object, "rate"_L1).value_or(NowPlayingSource::defaultRate);
    source.commands = commands(object);
    source.skipInterval = number(object, "skip"_L1).value_or(NowPlayingSource::defaultSkipInterval);
    source.artworkKey = text(object, "artworkKey"_L1);
    return source;
}

// An empty array passes, so "players": [] is a list without players. One element that is no object
// fails the whole array, and read() then takes the line for a system object.
bool isListOfObjects(const QJsonValue &value)
{
    if (!value.isArray())
        return false;
    const QJsonArray array = value.toArray();
    return std::all_of(array.begin(), array.end(), [](const QJsonValue &element) { return element.isObject(); });
}

} // namespace

std::optional<NowPlayingSource> playerSource(const QJsonObject &record, const AppNames &appNames)
{
    const auto key = text(record, "key"_L1);
    const auto title = text(record, "title"_L1);
    if (!key || !title)
        return std::nullopt;
    return common(record, NowPlayingSource::Origin::player(*key), *title, appNames);
}

std::optional<NowPlayingSource> systemSource(const QJsonObject &object, const AppNames &appNames)
{
    const auto title = text(object, "title"_L1);
    if (!title)
        return std::nullopt;
    return common(object, NowPlayingSource::Origin::system(), *title, appNames);
}

Batch read(const QStringList &lines, const AppNames &appNames)
{
    Batch batch;
    std::optional<QJsonObject> state;
    for (const QString &line : lines) {
        const QJsonDocument document = kit::json::parseDocumentOrNull(line.toUtf8());
        if (!document.isObject())
            continue;
        QJsonObject object = document.object();
        const auto key = text(object, "artworkKey"_L1);
        const auto picture = text(object, "artwork"_L1);
        // Both keys are needed: a state object may carry an artworkKey of its own, and without a
        // picture it must not be taken for an artwork message.
        if (key && picture) {
            batch.artworks.append({*key, *picture});
            continue;
        }
        state = std::move(object);
    }
    if (!state)
        return batch;
    const QJsonValue players = state->value("players"_L1);
    if (isListOfObjects(players)) {
        PlayerList list;
        for (const QJsonValue &record : players.toArray()) {
            if (auto source = playerSource(record.toObject(), appNames))
                list.players.append(std::move(*source));
        }
        list.current = text(*state, "current"_L1);
        batch.players = std::move(list);
    } else {
        // The outer optional is set even when systemSource() gives none, so an empty object
        // reports that nothing plays, which differs from a batch without any state line.
        batch.system = systemSource(*state, appNames);
    }
    return batch;
}

} // namespace NowPlayingLines

// Bytes are gathered and only whole lines decoded, so a UTF-8 character split between two chunks
// is joined first. The chunks "ab\ncd" and "ef\n" give "ab", then "cdef".
QStringList NowPlayingLineReader::take(QByteArrayView chunk)
{
    QStringList lines;
    std::scoped_lock lock(m_lock);
    qsizetype from = 0;
    while (from < chunk.size()) {
        const qsizetype newline = chunk.indexOf('\n', from);
        const qsizetype end = newline < 0 ? chunk.size() : newline;
        if (!m_skipping) {
            // The limit counts bytes without the newline: with a limit of 4, "abcd" passes and
            // "abcde" is dropped.
            if (m_pending.size() + (end - from) > m_maxLine) {
                m_pending.clear();
                m_skipping = true;
            } else {
                m_pending.append(chunk.sliced(from, end - from));
            }
        }
        if (newline < 0)
            break;
        if (!m_skipping)
            lines.append(QString::fromUtf8(m_pending));
        // The newline ends the skipping as well, so the line after an over-long one is read as
        // usual.
        m_pending.clear();
        m_skipping = false;
        from = newline + 1;
    }
    return lines;
}

} // namespace kit
