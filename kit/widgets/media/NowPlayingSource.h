#pragma once

#include "kit/foundation/Date.h"

#include <QString>

#include <optional>
#include <set>

namespace kit {

// One thing that is playing, or was last playing: one player the media bridge reports, a player
// read some other way, or the system's single current item. A plain value with the small
// computations every user of a source needs: its identity, the position extrapolated to a
// moment, whether anything visible changed, and what the skip buttons can do and show.
struct NowPlayingSource {
    // Where a source came from; two origins are equal when kind and key are (a system origin
    // has no key).
    struct Origin {
        enum class Kind { player, script, system };
        Kind kind = Kind::system;
        // The bridge's key of the player, or the application id of a scripted player.
        QString key;

        static Origin player(QString key) { return {Kind::player, std::move(key)}; }
        static Origin script(QString appID) { return {Kind::script, std::move(appID)}; }
        static Origin system() { return {}; }

        friend bool operator==(const Origin &, const Origin &) = default;
    };

    // Command numbers the computations read; the others are kept as reported.
    enum Command : int { play = 0, pause = 1, toggle = 2, next = 4, previous = 5, skipForward = 17, skipBackward = 18, seek = 24 };

    static constexpr double defaultRate = 1;
    static constexpr double defaultSkipInterval = 15;
    // Positions closer than this count as the same content.
    static constexpr double sameContentDrift = 2.0;

    Origin origin;
    std::optional<QString> appID;
    std::optional<QString> appName;
    QString title;
    std::optional<QString> artist;
    bool isPlaying = false;
    std::optional<double> duration;
    // The position at `stamp`.
    std::optional<double> elapsed;
    std::optional<Date> stamp;
    double rate = defaultRate;
    std::set<int> commands;
    double skipInterval = defaultSkipInterval;
    std::optional<QString> artworkKey;

    // The bridge's key for a player; otherwise the application id, its name or the title,
    // the first present (an empty text counts as present).
    QString id() const;

    // The position at `now`, extrapolated while playing and held within 0 … duration; none
    // without a positive duration or an elapsed time.
    std::optional<double> position(Date now) const;

    // Whether `other` shows nothing different: the same fields apart from the application's
    // name, and positions within 2 s of each other at `now`.
    bool isSameContent(const NowPlayingSource &other, Date now) const;

    bool hasTrackCommands() const { return commands.contains(next) || commands.contains(previous); }
    bool hasSkipCommands() const { return commands.contains(skipForward) || commands.contains(skipBackward); }
    bool canSeek() const { return commands.contains(seek) && duration && *duration > 0; }
    // The skip buttons then move by `skipInterval` by seeking.
    bool skipsBySeeking() const { return !hasTrackCommands() && !hasSkipCommands() && canSeek(); }
    bool canGoBack() const;
    bool canGoForward() const;

    QString backSymbol() const;
    QString forwardSymbol() const;
    // `base` with the interval rounded (halves away from zero) when that is one of the intervals
    // the symbols exist for (5, 10, 15, 30, 45, 60, 75, 90), else `base` alone.
    static QString skipSymbol(const QString &base, double interval);

    // The artist and the application's name, those present, joined by " · ".
    QString subtitle() const;

    friend bool operator==(const NowPlayingSource &, const NowPlayingSource &) = default;
};

} // namespace kit
