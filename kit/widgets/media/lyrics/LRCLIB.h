#pragma once

#include "kit/widgets/media/lyrics/LyricsSession.h"
#include "kit/widgets/media/lyrics/PellmarLyrics.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>

#include <expected>
#include <functional>
#include <optional>

class QObject;

namespace kit::PellmarLyrics {

// The client of the lyrics service: a search by title and artist, the same with a cleaned-up
// track, then an exact lookup by title, artist and duration, and the best of the records found:
// timed lyrics nearest in length first, then instrumental, then plain text. It holds no state;
// every call answers once on its context's thread, unless the context is gone first. The
// decoding and the choice run off the UI thread.
namespace LRCLIB {

// One answer of the service.
struct Record {
    std::optional<QString> trackName;
    std::optional<QString> artistName;
    std::optional<double> duration;
    std::optional<bool> instrumental;
    std::optional<QString> plainLyrics;
    std::optional<QString> syncedLyrics;

    // None when the value is no object or one of the keys holds a value of the wrong type
    // (null counts as absent).
    static std::optional<Record> fromJson(const QJsonValue &value);

    friend bool operator==(const Record &, const Record &) = default;
};

// Records whose duration is this close to the track's, in seconds, may give timed lyrics
// (the nearer tolerance first), instrumental or plain text.
inline constexpr double nearSyncedGap = 3;
inline constexpr double farSyncedGap = 6;
inline constexpr double instrumentalGap = 3;
inline constexpr double plainGap = 15;

// The records of a search body; an empty list when it is no JSON array of records.
QList<Record> records(const QByteArray &body);

// The best content among the records for the track, none when no record fits.
std::optional<Content> best(const QList<Record> &records, const Track &track);

using Records = std::expected<QList<Record>, Error>;
using Found = std::expected<Content, Error>;

// "search" with the title and, when known, the artist. A 404 gives an empty list; every other
// failure is the caller's.
void search(Session &session, const QString &title, const std::optional<QString> &artist, QObject *context,
            std::function<void(Records)> done);
// "get" with the title, artist and whole seconds of the track: its record, or none for any
// failure (the exact lookup is the last resort, so its failures only mean "nothing found").
void get(Session &session, const Track &track, QObject *context, std::function<void(std::optional<Record>)> done);
// The content for the track, `none` when nothing fits. Only the searches' failures reach the caller.
void lyrics(Session &session, const Track &track, QObject *context, std::function<void(Found)> done);

} // namespace LRCLIB

} // namespace kit::PellmarLyrics
