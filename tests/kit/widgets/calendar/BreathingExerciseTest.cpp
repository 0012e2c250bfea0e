/*
 * Checks the breathing patterns, how many breaths a session holds, and what is displayed at a
 * given moment. A session is made from a start, a pattern and a number of minutes; a moment is
 * then computed from session and time alone, so the tests can jump to any second without a timer.
 */
#include "kit/widgets/calendar/BreathingExercise.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::BreathingMoment;
using kit::BreathingPattern;
using kit::BreathingSession;
using Kind = kit::BreathingStep::Kind;

const kit::Date start{1000};

} // namespace

TEST(BreathingExercise, PatternsAndSessions)
{
    namespace patterns = kit::BreathingPatterns;
    EXPECT_EQ(patterns::rhythm(BreathingPattern::box), u"4\u00B74\u00B74\u00B74"_s);
    EXPECT_EQ(patterns::rhythm(BreathingPattern::relax), u"4\u00B77\u00B78"_s);
    EXPECT_EQ(patterns::summary(BreathingPattern::relax), u"In for 4, hold for 7, out for 8"_s);
    EXPECT_EQ(patterns::cycle(BreathingPattern::calm), 10);
    EXPECT_EQ(kit::enumFromName<BreathingPattern>(u"box"), BreathingPattern::box);
    EXPECT_EQ(kit::enumFromName<BreathingPattern>(u"Box"), std::nullopt);

    // The breath count is a whole number close to the chosen time: a box breath takes 4 + 4 + 4 +
    // 4 = 16 seconds, and 60 / 16 = 3.75 becomes 4.
    const struct {
        BreathingPattern pattern;
        std::array<qint64, 3> breaths;
    } rows[] = {{BreathingPattern::box, {4, 11, 19}}, {BreathingPattern::relax, {3, 9, 16}}, {BreathingPattern::calm, {6, 18, 30}}};
    for (const auto &row : rows)
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(BreathingSession::make(start, row.pattern, BreathingSession::minuteChoices[i]).breaths, row.breaths[i]);
    // Zero or negative minutes still give one breath, so a session is not empty.
    EXPECT_EQ(BreathingSession::make(start, BreathingPattern::box, 0).breaths, 1);
    EXPECT_EQ(BreathingSession::make(start, BreathingPattern::box, -5).breaths, 1);
    // Four box breaths would take 64 seconds, but the session ends with an exhale: the last hold
    // of 4 seconds is left out, which gives 60.
    EXPECT_EQ(BreathingSession::make(start, BreathingPattern::box, 1).duration(), 60);
}

TEST(BreathingExercise, MomentsThroughABoxSession)
{
    const BreathingSession box = BreathingSession::make(start, BreathingPattern::box, 1);
    EXPECT_EQ(BreathingMoment::make(std::nullopt, start), BreathingMoment{});
    EXPECT_EQ(BreathingMoment::make(box, start.adding(-1)).word(), u"Breathe"_s);

    const BreathingMoment first = BreathingMoment::make(box, start);
    EXPECT_EQ(first.step, Kind::inhale);
    // The first inhale starts at 0.45; later breaths start from 0, as the check at 16 seconds
    // shows.
    EXPECT_EQ(first.fullness, 0.45);
    EXPECT_EQ(first.count, 4);
    EXPECT_EQ(first.secondsLeft, 60);
    EXPECT_EQ(first.left, 1);

    const BreathingMoment hold = BreathingMoment::make(box, start.adding(4));
    EXPECT_EQ(hold.step, Kind::holdFull);
    EXPECT_EQ(hold.fullness, 1);
    EXPECT_EQ(hold.count, 4);
    EXPECT_EQ(hold.prompt(), u"Hold"_s);
    EXPECT_EQ(BreathingMoment::make(box, start.adding(16)).fullness, 0);

    const BreathingMoment last = BreathingMoment::make(box, start.adding(59.5));
    EXPECT_EQ(last.step, Kind::exhale);
    // The last exhale began at 56, so 3.5 of its 4 seconds have passed, or 0.875. Cosine easing
    // gives (1 - cos(0.875 * pi)) / 2 = 0.9619..., and the fall from 1 covers 0.55, back to the
    // opening 0.45.
    EXPECT_NEAR(last.fullness, 1 - 0.9619397662556434 * 0.55, 1e-12);
    EXPECT_EQ(last.count, 1);
    EXPECT_EQ(last.secondsLeft, 1);
    EXPECT_EQ(last.prompt(), u"Breathe out"_s);
    EXPECT_FALSE(BreathingMoment::make(box, start.adding(60)).isActive());
    EXPECT_FALSE(BreathingMoment::make(box, kit::Date{std::numeric_limits<double>::quiet_NaN()}).isActive());

    const BreathingSession relax = BreathingSession::make(start, BreathingPattern::relax, 1);
    // Counts round up: 0.8 seconds of the inhale remain, which shows as 1.
    EXPECT_EQ(BreathingMoment::make(relax, start.adding(3.2)).count, 1);

    // A change half a millisecond away is passed over in favour of the next one, at 8. Times after
    // the end give the end, 60, and times before the start give the first change, 4.
    EXPECT_EQ(box.nextChange(3.9995), 8);
    EXPECT_EQ(box.nextChange(3.5), 4);
    EXPECT_EQ(box.nextChange(60.5), 60);
    EXPECT_EQ(box.nextChange(-3), 4);
}
