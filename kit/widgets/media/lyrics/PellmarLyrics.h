#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace kit::PellmarLyrics {

// One timed line of lyrics: when it begins, in seconds from the start of the track, and its words.
struct Line {
    double time = 0;
    QString text;

    friend bool operator==(const Line &, const Line &) = default;
};

// What is known of a track's lyrics: timed lines, one untimed text, no words at all, or nothing.
class Content {
public:
    enum class Kind { synced, plain, instrumental, none };

    Content() = default;
    static Content synced(QList<Line> lines) { return Content(Kind::synced, std::move(lines), {}); }
    static Content plain(QString text) { return Content(Kind::plain, {}, std::move(text)); }
    static Content instrumental() { return Content(Kind::instrumental, {}, {}); }
    static Content none() { return {}; }

    Kind kind() const { return m_kind; }
    // The timed lines; empty for every other kind.
    const QList<Line> &lines() const { return m_lines; }
    // The untimed text; empty for every other kind.
    const QString &text() const { return m_text; }

    friend bool operator==(const Content &, const Content &) = default;

private:
    Content(Kind kind, QList<Line> lines, QString text) : m_kind(kind), m_lines(std::move(lines)), m_text(std::move(text)) {}

    Kind m_kind = Kind::none;
    QList<Line> m_lines;
    QString m_text;
};

// The track lyrics are looked up for. Made through `make`, which trims the texts, drops an empty
// artist and keeps only a finite duration above zero that a whole number of seconds can hold.
struct Track {
    QString title;
    std::optional<QString> artist;
    std::optional<double> duration;

    // Durations from a player beyond this are taken as unknown: no track lasts a year, and such a
    // value has no whole number of seconds to ask the service for.
    static constexpr double longestDuration = 365.0 * 86400.0;

    static Track make(const QString &title, const std::optional<QString> &artist, std::optional<double> duration);

    // The duration rounded to whole seconds, halves away from zero.
    std::optional<qint64> wholeSeconds() const;
    // "title|artist|seconds", the texts lower-cased, an absent part empty.
    QString cacheKey() const;
    // The track with decorations taken off its title and artist ("Artist - Song (Live)", "feat. X",
    // "A & B"); none when nothing changes or the title would be left empty.
    std::optional<Track> cleaned() const;

    friend bool operator==(const Track &, const Track &) = default;
};

// The index of the line to show at `time`: the last line that has begun, among lines of equal
// times the last. None before the first line, for no lines and for a time that is not a number.
// `lines` must be sorted by time.
std::optional<qsizetype> currentLineIndex(const QList<Line> &lines, double time);

} // namespace kit::PellmarLyrics
