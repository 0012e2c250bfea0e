#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/media/NowPlayingLines.h"
#include "kit/widgets/media/NowPlayingMonitor.h"
#include "kit/widgets/media/NowPlayingSource.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QObject;

namespace kit {

class Clock;

// Players read on their own while no media bridge runs, so that one is a source even when
// another holds the system's item: each is asked through the bridge helper's one-shot form
// "--player <name> --fields", which prints five fields joined by "||" (title, artist, state in
// lower case, position and duration in seconds) or nothing when the player is absent or stopped.
namespace ScriptedPlayers {

// The players read this way: their application id and their MPRIS name, which is also their
// desktop id.
struct Player {
    QLatin1StringView appID;
    QLatin1StringView name;
};
inline constexpr Player players[] = {{QLatin1StringView("com.spotify.client"), QLatin1StringView("spotify")}};

// What a scripted source takes: play/pause, next, previous and seeking.
inline const std::set<int> sourceCommands{2, 4, 5, 24};

// The MPRIS name of a scripted player's application id; none for any other id.
std::optional<QString> playerName(const QString &appID);
QStringList appIDs();

// The source an answer gives: none unless it has exactly five fields and a title. Numbers may
// use a decimal comma; one that does not read as a finite number is absent.
std::optional<NowPlayingSource> answerSource(const QString &appID, const QString &answer, Date now,
                                             const NowPlayingLines::AppNames &appNames);

// Asks one player through the helper and answers on `context`'s thread.
void queryPlayer(QObject *context, const QString &helper, const QString &appID, const Clock &clock,
                 const NowPlayingLines::AppNames &appNames, std::function<void(std::optional<NowPlayingSource>)> done);

// Asks the players one after another, each only when scripts may drive it, and answers once
// with the sources found, by application id.
void readScriptedPlayers(QObject *context, const QString &helper, const QStringList &appIDs, const Clock &clock,
                         const NowPlayingLines::AppNames &appNames,
                         std::function<void(QHash<QString, NowPlayingSource>)> done);

// The monitor's reader of these players through the helper at `helper`. The clock must outlive
// the reader.
NowPlayingMonitor::ScriptedReader reader(QString helper, const Clock &clock, NowPlayingLines::AppNames appNames);

} // namespace ScriptedPlayers

} // namespace kit
