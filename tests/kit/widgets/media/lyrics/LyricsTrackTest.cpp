/*
 * Feeds lyric lookup with tables of inputs and expected results, from building a search key to
 * choosing among downloaded records. Track::make tidies the raw title, artist and duration,
 * cacheKey() derives a key from the tidied track, and cleaned() offers a simplified variant for
 * untidy titles. LRCLIB::records() parses a response body and LRCLIB::best() picks the content
 * that fits a track's duration. The table loops add the title, case name or body to failures, so a
 * broken row can be found from the output.
 */
#include "kit/widgets/media/lyrics/LRCLIB.h"
#include "kit/widgets/media/lyrics/PellmarLyrics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::PellmarLyrics::Content;
using kit::PellmarLyrics::Line;
using kit::PellmarLyrics::Track;
using kit::PellmarLyrics::LRCLIB::Record;

constexpr double infinity = std::numeric_limits<double>::infinity();

} // namespace

TEST(LyricsTrack, MakeNormalisesAndKeys)
{
    struct Case {
        QString title;
        std::optional<QString> artist;
        std::optional<double> duration;
        Track stored;
        QString key;
    };
    // A duration that is zero, negative, not finite or absurdly large is stored as absent, and so
    // is an artist made only of spaces. The stored value keeps its fraction while the key rounds
    // halves upward: 215.5 gives 216 and 2.5 gives 3, where rounding to even would give 2. The key
    // is lower case, including Ä, and keeps both bars when parts are absent.
    const Case cases[] = {
        {u"  Song "_s, u"   "_s, 0.0, {u"Song"_s, {}, {}}, u"song||"_s},
        {u"Song"_s, u" Band\n"_s, 215.5, {u"Song"_s, u"Band"_s, 215.5}, u"song|band|216"_s},
        {u"SONG"_s, std::nullopt, -3.0, {u"SONG"_s, {}, {}}, u"song||"_s},
        {u"x"_s, u"Ä"_s, 2.5, {u"x"_s, u"Ä"_s, 2.5}, u"x|ä|3"_s},
        {u"x"_s, {}, std::numeric_limits<double>::quiet_NaN(), {u"x"_s, {}, {}}, u"x||"_s},
        {u"x"_s, {}, infinity, {u"x"_s, {}, {}}, u"x||"_s},
        {u"x"_s, {}, 1e300, {u"x"_s, {}, {}}, u"x||"_s},
    };
    for (const Case &c : cases) {
        const Track track = Track::make(c.title, c.artist, c.duration);
        EXPECT_EQ(track, c.stored) << c.title.toStdString();
        EXPECT_EQ(track.cacheKey(), c.key) << c.title.toStdString();
    }
    // A megabyte title is cut before anything reads it.
    EXPECT_EQ(Track::make(QString(1'000'000, u' ') + u"x"_s, {}, {}).title, u""_s);
}

TEST(LyricsTrack, Cleaning)
{
    struct Case {
        Track track;
        // Absent when cleaning changes nothing, as with "Song" by "Band", or leaves no title, as
        // with "(Intro)".
        std::optional<Track> cleaned;
    };
    // With no artist given, the text before the dash becomes the artist; with one given, "2011
    // Remaster" after the dash is dropped as a suffix. Of several artists only the first stays,
    // whether split by "&", a comma or " x ".
    const Case cases[] = {
        {Track::make(u"Artist - Song (Live) [Remastered]"_s, {}, 200.0), Track::make(u"Song"_s, u"Artist"_s, 200.0)},
        {Track::make(u"Song - 2011 Remaster"_s, u"A & B feat. C"_s, {}), Track::make(u"Song"_s, u"A"_s, {})},
        {Track::make(u"Song feat. X"_s, u"Band"_s, {}), Track::make(u"Song"_s, u"Band"_s, {})},
        {Track::make(u"Song FT X"_s, u"One, Two"_s, {}), Track::make(u"Song"_s, u"One"_s, {})},
        {Track::make(u"Song"_s, u"Band x Other"_s, {}), Track::make(u"Song"_s, u"Band"_s, {})},
        {Track::make(u"Song"_s, u"Band"_s, 100.0), std::nullopt},
        {Track::make(u"(Intro)"_s, u"Band"_s, {}), std::nullopt},
        {Track::make(QString(1'000'000, u' ') + u"(x"_s, {}, {}), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.track.cleaned(), c.cleaned) << c.track.title.toStdString();
}

TEST(LyricsTrack, BestRecord)
{
    // The records share one timestamp and differ in their words, so the words in the result tell
    // which record won.
    const auto synced = [](double duration, const QString &words) {
        return Record{{}, {}, duration, {}, {}, u"[00:01.00]"_s + words};
    };
    const auto plain = [](std::optional<double> duration, const QString &text) {
        return Record{{}, {}, duration, {}, text, {}};
    };
    const Record instrumental{{}, {}, 102.0, true, {}, {}};
    const Record emptyWords{{}, {}, 100.0, {}, {}, u"[00:01.00]\n[00:02.00]  "_s};
    const Track timed = Track::make(u"Song"_s, {}, 100.0);
    const Track untimed = Track::make(u"Song"_s, {}, {});
    struct Case {
        const char *name;
        QList<Record> records;
        Track track;
        std::optional<Content> best;
    };
    const QList<Line> four{{1, u"four"_s}};
    // The timed track lasts 100 s, so the gaps are the distance from 100. In the first row 105 and
    // 96 are 5 and 4 away, and the nearer synced record beats even a plain one of exact length. At
    // 107 the gap of 7 is past the 6 s limit, so the instrumental at 102 wins. Plain text may be
    // 15 s off: 110 passes and 120 does not.
    const Case cases[] = {
        {"nearest synced within 6 s", {synced(105, u"five"_s), synced(96, u"four"_s), plain(100.0, u"p"_s)}, timed,
         Content::synced(four)},
        {"synced within 3 s first", {synced(104, u"four"_s), synced(102, u"two"_s)}, timed,
         Content::synced({{1, u"two"_s}})},
        {"equal gaps: first", {synced(102, u"a"_s), synced(98, u"b"_s)}, timed, Content::synced({{1, u"a"_s}})},
        {"instrumental over far synced", {synced(107, u"seven"_s), instrumental}, timed, Content::instrumental()},
        {"no duration: first synced", {synced(500, u"a"_s), synced(100, u"b"_s)}, untimed, Content::synced({{1, u"a"_s}})},
        {"words all empty are skipped", {emptyWords, plain(100.0, u"p"_s)}, timed, Content::plain(u"p"_s)},
        {"plain within 15 s, blanks count", {plain(120.0, u"far"_s), plain(110.0, u" "_s)}, timed, Content::plain(u" "_s)},
        {"empty plain is skipped", {plain(100.0, u""_s)}, timed, std::nullopt},
        {"gap not a number", {synced(std::numeric_limits<double>::quiet_NaN(), u"a"_s)}, timed, std::nullopt},
        {"nothing", {}, timed, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::PellmarLyrics::LRCLIB::best(c.records, c.track), c.best) << c.name;
}

TEST(LyricsTrack, RecordsDecode)
{
    namespace LRCLIB = kit::PellmarLyrics::LRCLIB;
    // The JSON null for the synced lyrics must decode to an absent value, and the extra "id"
    // member must not get in the way.
    const QList<Record> one{{u"T"_s, u"A"_s, 12.0, false, u"p"_s, {}}};
    EXPECT_EQ(LRCLIB::records(R"([{"trackName":"T","artistName":"A","duration":12,"instrumental":false,)"
                              R"("plainLyrics":"p","syncedLyrics":null,"id":7}])"),
              one);
    // Wrongly typed members, a number in place of a record, an object in place of the array,
    // invalid JSON and an empty body all end in an empty list.
    for (const QByteArray &body : {QByteArray(R"([{"duration":"12"}])"), QByteArray(R"([{"trackName":5}])"),
                                  QByteArray(R"([{"instrumental":1}])"), QByteArray(R"([1])"), QByteArray(R"({})"),
                                  QByteArray("not json"), QByteArray()})
        EXPECT_TRUE(LRCLIB::records(body).isEmpty()) << body.toStdString();
}
