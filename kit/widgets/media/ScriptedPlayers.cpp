/*
 * Asks media players for their state through a helper program, one at a time, and turns each
 * answer into a NowPlayingSource. reader() packs the list of ids and readScriptedPlayers() into
 * the form the monitor takes; from there each id goes through queryPlayer() to the helper, and the
 * text that comes back through answerSource(). Results travel by callback, and the clock is held
 * by reference along the whole chain.
 */
#include "kit/widgets/media/ScriptedPlayers.h"

#include "kit/foundation/Clock.h"
#include "kit/widgets/media/Automation.h"

#include <QObject>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace kit::ScriptedPlayers {

namespace {

// A number as the player formats it, with a comma or a point; none when it is not finite.
std::optional<double> scriptedPlayerNumber(QString text)
{
    text.replace(u',', u'.');
    bool ok = false;
    const double value = QStringView(text).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<QString> playerName(const QString &appID)
{
    for (const Player &player : players) {
        if (player.appID == appID)
            return QString(player.name);
    }
    return std::nullopt;
}

QStringList appIDs()
{
    QStringList ids;
    for (const Player &player : players)
        ids.append(QString(player.appID));
    return ids;
}

std::optional<NowPlayingSource> answerSource(const QString &appID, const QString &answer, Date now,
                                             const NowPlayingLines::AppNames &appNames)
{
    // Empty fields are kept by the split, so "Song||||paused||3||200" still has five, with no
    // artist. A title that itself contains the separator makes more than five and gives no source.
    const QStringList fields = answer.split(u"||"_s);
    if (fields.size() != 5 || fields[0].isEmpty())
        return std::nullopt;
    NowPlayingSource source;
    source.origin = NowPlayingSource::Origin::script(appID);
    source.appID = appID;
    if (appNames)
        source.appName = appNames(playerName(appID).value_or(appID));
    source.title = fields[0];
    if (!fields[1].isEmpty())
        source.artist = fields[1];
    source.isPlaying = fields[2] == "playing"_L1;
    source.elapsed = scriptedPlayerNumber(fields[3]);
    source.duration = scriptedPlayerNumber(fields[4]);
    source.stamp = now;
    // The set includes the track commands, so NowPlayingMonitor::step() sends next or previous to
    // these sources instead of seeking by the interval.
    source.commands = sourceCommands;
    return source;
}

void queryPlayer(QObject *context, const QString &helper, const QString &appID, const Clock &clock,
                 const NowPlayingLines::AppNames &appNames, std::function<void(std::optional<NowPlayingSource>)> done)
{
    const auto name = playerName(appID);
    if (!name) {
        // Queued, so that `done` runs after this call has returned even though the result is
        // already known.
        QMetaObject::invokeMethod(context, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    Automation::run(context, helper, {u"--player"_s, *name, u"--fields"_s},
                    [appID, &clock, appNames, done = std::move(done)](std::optional<QString> output) {
                        if (!output || output->isEmpty())
                            return done(std::nullopt);
                        // The clock is read when the answer arrives, not when the question was
                        // asked, so the stamp belongs to the position it comes with.
                        done(answerSource(appID, *output, clock.now(), appNames));
                    });
}

void readScriptedPlayers(QObject *context, const QString &helper, const QStringList &appIDs, const Clock &clock,
                         const NowPlayingLines::AppNames &appNames,
                         std::function<void(QHash<QString, NowPlayingSource>)> done)
{
    // One player after another; the state lives as long as the chain of answers.
    struct Reading {
        QStringList left;
        QHash<QString, NowPlayingSource> found;
        std::function<void(QHash<QString, NowPlayingSource>)> done;
        std::function<void()> next;
    };
    auto reading = std::make_shared<Reading>(Reading{appIDs, {}, std::move(done), {}});
    // `next` is stored inside Reading, so a strong capture would make the state own itself and
    // never be freed. Between steps the callback given to queryPlayer() holds the strong reference
    // that keeps it alive.
    std::weak_ptr<Reading> weak = reading;
    reading->next = [weak, context, helper, &clock, appNames] {
        const auto self = weak.lock();
        if (!self)
            return;
        // Permission is looked up just before each player's turn; any result other than true skips
        // that player.
        while (!self->left.isEmpty() && Automation::permission(self->left.first()) != true)
            self->left.removeFirst();
        if (self->left.isEmpty()) {
            // With no ids, or none permitted, this runs inside the first next() below, so `done`
            // may be called before readScriptedPlayers() returns.
            return self->done(std::move(self->found));
        }
        const QString appID = self->left.takeFirst();
        queryPlayer(context, helper, appID, clock, appNames, [self, appID](std::optional<NowPlayingSource> source) {
            // A player that gave no source is left out of the result, and the chain goes on to the
            // next id.
            if (source)
                self->found.insert(appID, std::move(*source));
            self->next();
        });
    };
    reading->next();
}

NowPlayingMonitor::ScriptedReader reader(QString helper, const Clock &clock, NowPlayingLines::AppNames appNames)
{
    return {
        [] { return appIDs(); },
        [helper, &clock, appNames](QObject *context, QStringList ids,
                                   std::function<void(QHash<QString, NowPlayingSource>)> done) {
            readScriptedPlayers(context, helper, ids, clock, appNames, std::move(done));
        },
    };
}

} // namespace kit::ScriptedPlayers
