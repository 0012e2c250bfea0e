/*
 * Finds the lyrics of a track by asking a lyrics service and choosing among the records it
 * returns. lyrics() starts a LyricsLookup, which searches with the track as given, then with its
 * cleaned form if there is one, and last asks for a single exact record. Bodies are parsed and
 * records judged by best() through runInBackground(), and each step either calls `done` or starts
 * the next one. An error in a search ends the lookup with that error, while one in the exact
 * request counts as nothing found.
 */
#include "kit/widgets/media/lyrics/LRCLIB.h"

#include "kit/json/Json.h"
#include "kit/concurrency/BackgroundRun.h"
#include "kit/widgets/media/lyrics/LyricsParser.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace kit::PellmarLyrics::LRCLIB {

namespace {

// Reads one optional member into `into`; false when it holds a value of another type.
template <typename T>
bool lyricsMember(const QJsonObject &object, QLatin1StringView key, std::optional<T> &into)
{
    const QJsonValue value = object.value(key);
    // A missing or null member is no failure and leaves `into` empty. A member of the wrong type,
    // such as a duration given as text, makes fromJson() reject the whole record.
    if (value.isUndefined() || value.isNull())
        return true;
    if constexpr (std::is_same_v<T, QString>) {
        if (!value.isString())
            return false;
        into = value.toString();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!value.isBool())
            return false;
        into = value.toBool();
    } else {
        if (!value.isDouble())
            return false;
        into = value.toDouble();
    }
    return true;
}

// How far a record's length is from the track's; 0 when either is unknown.
double lyricsGap(const Record &record, const Track &track)
{
    // A record without a length therefore passes the tolerances in best() and ranks as a perfect
    // match. With both known, 213.5 against 210 gives 3.5.
    if (!record.duration || !track.duration)
        return 0;
    return std::abs(*track.duration - *record.duration);
}

} // namespace

std::optional<Record> Record::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    Record record;
    if (!lyricsMember(object, "trackName"_L1, record.trackName) || !lyricsMember(object, "artistName"_L1, record.artistName)
        || !lyricsMember(object, "duration"_L1, record.duration)
        || !lyricsMember(object, "instrumental"_L1, record.instrumental)
        || !lyricsMember(object, "plainLyrics"_L1, record.plainLyrics)
        || !lyricsMember(object, "syncedLyrics"_L1, record.syncedLyrics))
        return std::nullopt;
    return record;
}

QList<Record> records(const QByteArray &body)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(body);
    if (!document.isArray())
        return {};
    QList<Record> result;
    const QJsonArray array = document.array();
    result.reserve(array.size());
    for (const QJsonValue &value : array) {
        auto record = Record::fromJson(value);
        // One malformed element discards the whole list, including the records already read.
        if (!record)
            return {};
        result.append(std::move(*record));
    }
    return result;
}

std::optional<Content> best(const QList<Record> &records, const Track &track)
{
    struct Candidate {
        double gap;
        QList<Line> lines;
    };
    QList<Candidate> candidates;
    for (const Record &record : records) {
        if (!record.syncedLyrics || record.syncedLyrics->isEmpty())
            continue;
        QList<Line> lines = Parser::parse(*record.syncedLyrics);
        // Lyrics that parse to nothing but empty lines do not count as synced, so such a record
        // can still be used for its plain text below.
        if (std::any_of(lines.cbegin(), lines.cend(), [](const Line &line) { return !line.text.isEmpty(); }))
            candidates.append({lyricsGap(record, track), std::move(lines)});
    }
    // A gap that is no number (NaN) fails every comparison, so it is within no tolerance.
    for (const double tolerance : {nearSyncedGap, farSyncedGap}) {
        const Candidate *nearest = nullptr;
        for (const Candidate &candidate : std::as_const(candidates)) {
            // The strict comparison keeps the earlier record on a tie: of the gaps 3, 1 and 1, all
            // within the tolerance, the second is taken.
            if (candidate.gap <= tolerance && (!nearest || candidate.gap < nearest->gap))
                nearest = &candidate;
        }
        if (nearest)
            return Content::synced(nearest->lines);
    }
    // Reached only when no synced lyrics fit. The first fitting record wins here and in the plain
    // loop, not the nearest, and an instrumental mark on one record comes before plain text on
    // another.
    for (const Record &record : records) {
        if (record.instrumental.value_or(false) && lyricsGap(record, track) <= instrumentalGap)
            return Content::instrumental();
    }
    for (const Record &record : records) {
        if (lyricsGap(record, track) <= plainGap && record.plainLyrics && !record.plainLyrics->isEmpty())
            return Content::plain(*record.plainLyrics);
    }
    return std::nullopt;
}

void search(Session &session, const QString &title, const std::optional<QString> &artist, QObject *context,
            std::function<void(Records)> done)
{
    Session::Query query{{u"track_name"_s, title}};
    if (artist)
        query.append({u"artist_name"_s, *artist});
    session.request(u"search"_s, query, context, [context, done = std::move(done)](Session::Answer answer) {
        if (!answer)
            return done(std::unexpected(answer.error()));
        // An answer without a body means no records rather than an error, so the lookup goes on to
        // its next step.
        if (!*answer)
            return done(QList<Record>());
        const QByteArray body = std::move(**answer);
        runInBackground<QList<Record>>(context, [body] { return records(body); },
                                       [done](QList<Record> found) { done(std::move(found)); });
    });
}

void get(Session &session, const Track &track, QObject *context, std::function<void(std::optional<Record>)> done)
{
    const auto seconds = track.wholeSeconds();
    // The exact request needs an artist and a length in whole seconds. Without them `done` is
    // queued, so it does not run inside this call.
    if (!track.artist || !seconds) {
        QMetaObject::invokeMethod(context, [done = std::move(done)] { done(std::nullopt); }, Qt::QueuedConnection);
        return;
    }
    const Session::Query query{
        {u"track_name"_s, track.title}, {u"artist_name"_s, *track.artist}, {u"duration"_s, QString::number(*seconds)}};
    session.request(u"get"_s, query, context, [context, done = std::move(done)](Session::Answer answer) {
        // The callback has no room for an error, so a failed request and an empty answer both
        // become no record.
        if (!answer || !*answer)
            return done(std::nullopt);
        const QByteArray body = std::move(**answer);
        runInBackground<std::optional<Record>>(
            context,
            [body]() -> std::optional<Record> {
                // An empty body or no object at all is no record.
                const QJsonDocument document = kit::json::parseDocumentOrNull(body);
                if (!document.isObject())
                    return std::nullopt;
                return Record::fromJson(document.object());
            },
            [done](std::optional<Record> record) { done(std::move(record)); });
    });
}

namespace {

// One lookup's steps; each step answers `done` or moves on.
struct LyricsLookup : std::enable_shared_from_this<LyricsLookup> {
    // Held by reference, so the session has to outlive the lookup.
    Session &session;
    Track track;
    // Initialised from the member `track`, so it has to stay declared after it.
    std::optional<Track> cleaned;
    QObject *context;
    std::function<void(Found)> done;

    LyricsLookup(Session &s, Track t, QObject *c, std::function<void(Found)> d)
        : session(s), track(std::move(t)), cleaned(track.cleaned()), context(c), done(std::move(d))
    {
    }

    // Searches for `target` and answers with its best record, else goes on with `next`.
    void searchFor(const Track &target, std::function<void()> next)
    {
        // The callbacks capture `self` to keep the lookup alive while a request is pending.
        // shared_from_this() requires that a shared_ptr already owns the object, as the one made
        // in lyrics() does.
        auto self = shared_from_this();
        search(session, target.title, target.artist, context, [self, target, next = std::move(next)](Records found) {
            // An error stops here without trying the cleaned track or the exact request; only a
            // search that worked but gave nothing usable moves on.
            if (!found)
                return self->done(std::unexpected(found.error()));
            self->choose(std::move(*found), target, next);
        });
    }

    void choose(QList<Record> found, const Track &target, std::function<void()> next)
    {
        auto self = shared_from_this();
        runInBackground<std::optional<Content>>(
            context, [found = std::move(found), target] { return best(found, target); },
            [self, next = std::move(next)](std::optional<Content> content) {
                if (content)
                    return self->done(std::move(*content));
                next();
            });
    }

    void start()
    {
        auto self = shared_from_this();
        searchFor(track, [self] {
            // The cleaned track is searched only after the original gave no usable content, and is
            // skipped when there is none.
            if (self->cleaned)
                self->searchFor(*self->cleaned, [self] { self->exact(); });
            else
                self->exact();
        });
    }

    void exact()
    {
        // The track as given is preferred; the cleaned form steps in only when the original has no
        // artist. If the chosen one still lacks an artist or a length, the lookup ends with no
        // lyrics instead of an error.
        const std::optional<Track> target = track.artist ? std::optional(track) : cleaned;
        if (!target || !target->artist || !target->duration)
            return done(Content::none());
        auto self = shared_from_this();
        get(session, *target, context, [self, target](std::optional<Record> record) {
            if (!record)
                return self->done(Content::none());
            // The single record goes through best() as well, so the same length tolerances and
            // content checks apply to it. This is the last step, so a record that fails them ends
            // the lookup with none.
            self->choose({*record}, *target, [self] { self->done(Content::none()); });
        });
    }
};

} // namespace

void lyrics(Session &session, const Track &track, QObject *context, std::function<void(Found)> done)
{
    // The shared_ptr made here is gone at the end of the statement; from then on only the
    // callbacks of the pending step own the lookup.
    std::make_shared<LyricsLookup>(session, track, context, std::move(done))->start();
}

} // namespace kit::PellmarLyrics::LRCLIB
