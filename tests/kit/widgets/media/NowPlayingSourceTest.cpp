/*
 * Checks the value type that describes one playing track: its extrapolated position, its id, its
 * loose comparison, its skip buttons and symbols, and its subtitle. Position is the base of much
 * of this: it starts from the elapsed time, moves on with the age of the stamp and the rate, and
 * is then held between zero and the duration. The loose comparison works on that position at a
 * given moment, so two reports taken at different times can still count as the same content. The
 * instant is passed in by the tests, so no result depends on the wall clock.
 */
#include "kit/widgets/media/NowPlayingSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::NowPlayingSource;
using Origin = NowPlayingSource::Origin;

// Stamps are set relative to this one instant and the same value is passed to the calls under
// test, so ages such as 10 s come out the same on each run.
constexpr Date now{800000000};

// Builds a playing source whose elapsed time was reported secondsAgo before now. With the
// defaults, playing(30, 10) stands at 40 of 200 seconds when asked at now.
NowPlayingSource playing(double elapsed, double secondsAgo, double rate = 1, std::optional<double> duration = 200)
{
    NowPlayingSource source;
    source.origin = Origin::player(u"a"_s);
    source.title = u"Song"_s;
    source.isPlaying = true;
    source.elapsed = elapsed;
    source.stamp = now.adding(-secondsAgo);
    source.rate = rate;
    source.duration = duration;
    return source;
}

} // namespace

TEST(NowPlayingSource, PositionExtrapolatesAndClamps)
{
    struct Row {
        NowPlayingSource source;
        std::optional<double> expected;
    };
    // The stamp is an hour old, yet a paused source must stay at 30: age counts only while it is
    // playing.
    NowPlayingSource paused = playing(30, 3600);
    paused.isPlaying = false;
    // Without a stamp there is no age to add, so the reported 30 is used as it is.
    NowPlayingSource noStamp = playing(30, 0);
    noStamp.stamp.reset();
    NowPlayingSource noElapsed = playing(30, 10);
    noElapsed.elapsed.reset();
    // Rate scales the age: 30 + 10 × 2 = 50, while a zero or negative rate adds nothing. The sum
    // is then clamped, so 195 + 10 = 205 becomes 200 and -5 becomes 0. A duration that is zero,
    // missing or NaN gives no position at all, and so does a missing elapsed time.
    const Row rows[] = {
        {paused, 30},
        {playing(30, 10), 40},
        {playing(30, 10, 2), 50},
        {playing(30, 10, -1), 30},
        {playing(30, 10, 0), 30},
        {playing(195, 10), 200},
        {playing(-5, 0), 0},
        {noStamp, 30},
        {playing(30, 10, 1, 0), std::nullopt},
        {playing(30, 10, 1, std::nullopt), std::nullopt},
        {playing(30, 10, 1, std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {noElapsed, std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.source.position(now), row.expected) << row.source.elapsed.value_or(-1) << " rate " << row.source.rate;
}

TEST(NowPlayingSource, IdentityFollowsTheOrigin)
{
    NowPlayingSource source;
    source.title = u"Title"_s;
    source.appID = u"org.app"_s;
    source.appName = u"App"_s;
    // A player origin is identified by its own key, although an app id, an app name and a title
    // are all set.
    source.origin = Origin::player(u"key"_s);
    EXPECT_EQ(source.id(), u"key"_s);
    source.origin = Origin::script(u"com.apple.Music"_s);
    source.appID = u"com.apple.Music"_s;
    EXPECT_EQ(source.id(), u"com.apple.Music"_s);
    // A system origin carries no key, so the id comes from the other fields: with the app id reset
    // it is the app name, and with that reset too it is the title.
    source.origin = Origin::system();
    source.appID = u""_s;
    EXPECT_EQ(source.id(), u""_s);
    source.appID.reset();
    EXPECT_EQ(source.id(), u"App"_s);
    source.appName.reset();
    EXPECT_EQ(source.id(), u"Title"_s);
}

TEST(NowPlayingSource, SameContentAllowsDriftAndAppNameButNotEquality)
{
    // At now the base stands at 40. An elapsed time of 31.9 puts the copy at 41.9, which is still
    // the same content; 32.0 puts it at 42, and a difference of exactly 2 seconds is already too
    // much.
    const NowPlayingSource base = playing(30, 10);
    NowPlayingSource drifted = base;
    drifted.elapsed = 31.9;
    EXPECT_TRUE(base.isSameContent(drifted, now));
    drifted.elapsed = 32.0;
    EXPECT_FALSE(base.isSameContent(drifted, now));

    NowPlayingSource renamed = base;
    renamed.appName = u"Other"_s;
    EXPECT_TRUE(base.isSameContent(renamed, now));
    EXPECT_NE(base, renamed);

    // A newer report of the same playback: 35 + 5 gives 40, just as 30 + 10 does. Plain equality
    // compares the raw fields and so still sees a change.
    NowPlayingSource restamped = base;
    restamped.elapsed = 35;
    restamped.stamp = now.adding(-5);
    EXPECT_TRUE(base.isSameContent(restamped, now));
    EXPECT_NE(base, restamped);

    NowPlayingSource paused = base;
    paused.isPlaying = false;
    EXPECT_FALSE(base.isSameContent(paused, now));

    // Without a duration there is no position. One side lacking it is a difference, but two sides
    // lacking it match.
    NowPlayingSource noDuration = base;
    noDuration.duration.reset();
    EXPECT_FALSE(base.isSameContent(noDuration, now));
    EXPECT_TRUE(noDuration.isSameContent(noDuration, now));

    // NaN is unequal to itself, so a source holding it differs even from itself in both
    // comparisons.
    NowPlayingSource nan = base;
    nan.duration = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(nan, nan);
    EXPECT_FALSE(nan.isSameContent(nan, now));
}

TEST(NowPlayingSource, SkipButtonsAndSymbols)
{
    struct Row {
        std::set<int> commands;
        double skip;
        std::optional<double> duration;
        bool back;
        bool forward;
        const char *backSymbol;
        const char *forwardSymbol;
    };
    // An empty command set enables both buttons. Otherwise the set decides each side: 17 alone
    // leaves only forward, and 24 works both ways but only with a known duration. The symbols are
    // chosen as a pair, so 17 alone still gives a skip symbol for back. When 4 and 5 stand beside
    // 17 and 18, the plain symbols win. An interval of 14.6 rounds to 15, and 20 falls back to the
    // symbol without a number.
    const Row rows[] = {
        {{}, 15, 180, true, true, "backward.fill", "forward.fill"},
        {{17, 18}, 15, 180, true, true, "gobackward.15", "goforward.15"},
        {{17, 18}, 20, 180, true, true, "gobackward", "goforward"},
        {{17, 18}, 14.6, 180, true, true, "gobackward.15", "goforward.15"},
        {{17}, 30, 180, false, true, "gobackward.30", "goforward.30"},
        {{24}, 10, 180, true, true, "gobackward.10", "goforward.10"},
        {{24}, 10, std::nullopt, false, false, "backward.fill", "forward.fill"},
        {{4, 5, 17, 18}, 15, 180, true, true, "backward.fill", "forward.fill"},
        {{4}, 15, 180, false, true, "backward.fill", "forward.fill"},
        {{0, 1}, 15, 180, false, false, "backward.fill", "forward.fill"},
    };
    for (const Row &row : rows) {
        NowPlayingSource source = playing(0, 0, 1, row.duration);
        source.commands = row.commands;
        source.skipInterval = row.skip;
        // The rows have no name, so a failure is labelled with the expected back symbol.
        SCOPED_TRACE(row.backSymbol);
        EXPECT_EQ(source.canGoBack(), row.back);
        EXPECT_EQ(source.canGoForward(), row.forward);
        EXPECT_EQ(source.backSymbol(), QString::fromLatin1(row.backSymbol));
        EXPECT_EQ(source.forwardSymbol(), QString::fromLatin1(row.forwardSymbol));
    }
    // Rounding comes before the choice of symbol: 14.5 becomes 15, while 89.4 becomes 89, which
    // has no numbered symbol. Infinity, NaN and 1e300 must yield the bare name too; converting
    // such a value straight to an int would be undefined behaviour.
    EXPECT_EQ(NowPlayingSource::skipSymbol(u"goforward"_s, 14.5), u"goforward.15"_s);
    EXPECT_EQ(NowPlayingSource::skipSymbol(u"goforward"_s, -2.5), u"goforward"_s);
    EXPECT_EQ(NowPlayingSource::skipSymbol(u"goforward"_s, 89.4), u"goforward"_s);
    EXPECT_EQ(NowPlayingSource::skipSymbol(u"goforward"_s, std::numeric_limits<double>::infinity()), u"goforward"_s);
    EXPECT_EQ(NowPlayingSource::skipSymbol(u"goforward"_s, std::nan("")), u"goforward"_s);
    EXPECT_EQ(NowPlayingSource::skipSymbol(u"goforward"_s, 1e300), u"goforward"_s);
}

TEST(NowPlayingSource, SubtitleJoinsThePresentParts)
{
    NowPlayingSource source;
    EXPECT_EQ(source.subtitle(), u""_s);
    source.appName = u"Player"_s;
    EXPECT_EQ(source.subtitle(), u"Player"_s);
    source.artist = u""_s;
    EXPECT_EQ(source.subtitle(), u" \u00b7 Player"_s);
    // With both parts present the artist comes first and the app name follows the separator; a
    // part that is reset takes the separator with it.
    source.artist = u"Band"_s;
    EXPECT_EQ(source.subtitle(), u"Band \u00b7 Player"_s);
    source.appName.reset();
    EXPECT_EQ(source.subtitle(), u"Band"_s);
}
