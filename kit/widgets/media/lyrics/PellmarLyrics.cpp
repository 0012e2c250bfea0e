/*
 * Normalises what is known of a track, derives its cache key and a plainer variant of it, and
 * finds the lyrics line for a playback time. Both the first track and the cleaned one go through
 * make, so comparing them shows a real change rather than stray blanks. The line search works on
 * its own, over a list sorted by time.
 */
#include "kit/widgets/media/lyrics/PellmarLyrics.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit::PellmarLyrics {

namespace {

// Titles and artists come from players and from the service; a longer text is no real title,
// and the cleaning patterns below would take quadratic time over a very long run of blanks.
constexpr qsizetype kLyricsLongestText = 1024;

QString lyricsTrimmedText(const QString &text)
{
    // Cut before trimming, so the result can be shorter than the limit but never longer.
    return text.left(kLyricsLongestText).trimmed();
}

} // namespace

Track Track::make(const QString &title, const std::optional<QString> &artist, std::optional<double> duration)
{
    Track track;
    track.title = lyricsTrimmedText(title);
    if (artist) {
        QString trimmed = lyricsTrimmedText(*artist);
        if (!trimmed.isEmpty())
            track.artist = std::move(trimmed);
    }
    // NaN fails both comparisons; infinity and absurd lengths fail the second.
    if (duration && *duration > 0 && *duration <= longestDuration)
        track.duration = duration;
    return track;
}

std::optional<qint64> Track::wholeSeconds() const
{
    if (!duration)
        return std::nullopt;
    // make keeps durations within a year, so the cast cannot overflow. 215.4 gives 215 and 215.5
    // gives 216.
    return qint64(std::round(*duration));
}

QString Track::cacheKey() const
{
    const auto seconds = wholeSeconds();
    return title.toLower() + u'|' + artist.value_or(QString()).toLower() + u'|'
           + (seconds ? QString::number(*seconds) : QString());
}

std::optional<Track> Track::cleaned() const
{
    static const QRegularExpression bracketed(uR"(\s*[\(\[][^\)\]]*[\)\]])"_s);
    static const QRegularExpression titleFeature(uR"(\s+(feat\.?|ft\.?|featuring)\s+.*$)"_s,
                                                 QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression artistFeature(uR"(\s+(feat\.?|ft\.?|featuring|with|x)\s+.*$)"_s,
                                                  QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression artistSeparators(u"[,&]"_s);
    const QString dash = u" - "_s;

    QString newTitle = title;
    std::optional<QString> newArtist = artist;
    // Only an unknown artist is taken from the title, at the first dash: "A - B - C" gives artist
    // "A" and title "B - C", which the later cut shortens to "B".
    if (!newArtist && newTitle.contains(dash)) {
        const qsizetype at = newTitle.indexOf(dash);
        newArtist = newTitle.left(at);
        newTitle = newTitle.mid(at + dash.size());
    }
    newTitle.remove(bracketed);
    if (const qsizetype at = newTitle.indexOf(dash); at >= 0)
        newTitle.truncate(at);
    newTitle.remove(titleFeature);
    // Splitting yields at least one piece even without a separator, so taking the first is valid;
    // if it is empty, make drops the artist.
    if (newArtist) {
        *newArtist = newArtist->split(artistSeparators).constFirst();
        newArtist->remove(artistFeature);
    }
    Track result = make(newTitle, newArtist, duration);
    if (result.title.isEmpty() || result == *this)
        return std::nullopt;
    return result;
}

std::optional<qsizetype> currentLineIndex(const QList<Line> &lines, double time)
{
    // NaN compares false with every time, so the search below would run to the end and pick the
    // last line.
    if (std::isnan(time))
        return std::nullopt;
    // Finds the first line later than the time. For times 1, 5, 5, 9 and a time of 5 that is index
    // 3, so the answer is 2.
    const auto end = std::upper_bound(lines.cbegin(), lines.cend(), time,
                                      [](double at, const Line &line) { return at < line.time; });
    const qsizetype begun = end - lines.cbegin();
    if (begun == 0)
        return std::nullopt;
    return begun - 1;
}

} // namespace kit::PellmarLyrics
