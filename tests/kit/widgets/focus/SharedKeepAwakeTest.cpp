/*
 * Checks the stored keep-awake session: when it counts as live, how its end is worked out, and how
 * it survives JSON with missing or wrong fields. A session is void once its end is reached or once
 * the machine is known to have started again, which is why both a start and a boot time are
 * stored. Most tests pass these moments in as fixed values; the last one asks the running system
 * for its boot time.
 */
#include "kit/widgets/focus/SharedKeepAwake.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::SharedKeepAwake;
using Mode = SharedKeepAwake::Mode;
using Session = SharedKeepAwake::Session;

// The start lies 10000 s after the boot, so the two dates cannot be mixed up unnoticed.
constexpr Date start{726000000};
constexpr Date boot{725990000};

// A failed read is reported with its JSON, then the test goes on with an empty value instead of
// reading a missing one.
SharedKeepAwake decoded(const char *json)
{
    const auto value = kit::json::Codec<SharedKeepAwake>::read(QJsonDocument::fromJson(json).object());
    EXPECT_TRUE(value.has_value()) << json;
    return value.value_or(SharedKeepAwake{});
}

TEST(SharedKeepAwake, SessionEndsAtItsEndAndInAnotherBoot)
{
    struct Row {
        const char *name;
        // No value here means a session without an end; for currentBoot below it means a boot time
        // that could not be found.
        std::optional<qint64> minutes;
        double secondsLater;
        std::optional<Date> currentBoot;
        bool live;
    };
    // A session is live strictly before its end, so 10 minutes hold at 599.9 s and not at 600 s.
    // Boot times up to and including 60 s apart count as one boot, which allows for small
    // differences between two measurements of it.
    const Row rows[] = {
        {"running before its end", 10, 599.9, boot, true},
        {"void at its end exactly", 10, 600, boot, false},
        {"no end lasts", std::nullopt, 1e9, boot, true},
        {"boot 60 s apart is the same boot", std::nullopt, 0, boot.adding(60), true},
        {"boot 60.001 s apart is another", std::nullopt, 0, boot.adding(-60.001), false},
        {"boot unknown tests only the end", 10, 1, std::nullopt, true},
        {"boot unknown still ends", 10, 600, std::nullopt, false},
        {"zero minutes end at the start", 0, 0, boot, false},
        {"negative minutes end before it", -5, 0, boot, false},
    };
    for (const Row &row : rows) {
        const Session session = Session::make(row.minutes, Mode::display, start, boot);
        EXPECT_EQ(session.isLive(start.adding(row.secondsLater), row.currentBoot), row.live) << row.name;
    }
}

TEST(SharedKeepAwake, EndIsStartedAtPlusMinutesAndHugeOnesStayFinite)
{
    EXPECT_EQ(Session::make(30, Mode::system, start, boot).until, start.adding(1800));
    EXPECT_EQ(Session::make(std::nullopt, Mode::system, start, boot).until, std::nullopt);
    // Minutes are held within longestMinutes on both sides before the end is computed. Multiplying
    // the largest qint64 by 60 as an integer would overflow, and the smallest one has no positive
    // counterpart.
    for (const qint64 minutes : {qint64(1'000'000'000'000'000'000), std::numeric_limits<qint64>::max(),
                                 std::numeric_limits<qint64>::min()}) {
        const Session session = Session::make(minutes, Mode::display, start, boot);
        ASSERT_TRUE(session.until.has_value());
        EXPECT_TRUE(std::isfinite(session.until->secondsSinceReference));
        EXPECT_EQ(std::abs(*session.minutes), SharedKeepAwake::longestMinutes);
    }
}

TEST(SharedKeepAwake, ModeReadsSystemOnlyFromItsExactText)
{
    EXPECT_EQ(SharedKeepAwake::readMode(u"system"_s), Mode::system);
    // Whatever is not exactly "system" reads as display when stored data is read, whereas
    // modeFromRaw() below reports an unknown text as no mode.
    for (const QJsonValue &other : {QJsonValue(u"System"_s), QJsonValue(u"display"_s), QJsonValue(7), QJsonValue()})
        EXPECT_EQ(SharedKeepAwake::readMode(other), Mode::display);
    EXPECT_EQ(SharedKeepAwake::modeFromRaw(u"system"_s), Mode::system);
    EXPECT_EQ(SharedKeepAwake::modeFromRaw(u"display"_s), Mode::display);
    EXPECT_EQ(SharedKeepAwake::modeFromRaw(u"System"_s), std::nullopt);
}

TEST(SharedKeepAwake, RoundTripsAndWritesOnlyPresentKeys)
{
    const SharedKeepAwake value{.version = 1, .session = Session::make(15, Mode::system, start, boot)};
    EXPECT_EQ(kit::json::Codec<SharedKeepAwake>::read(value.toJson()), value);
    const SharedKeepAwake open{.version = 1, .session = Session::make(std::nullopt, Mode::display, start, boot)};
    const QJsonObject written = open.toJson();
    // QJsonObject lists its keys sorted. Without a length, neither minutes nor until is written,
    // not even as null.
    EXPECT_EQ(written.value("session"_L1).toObject().keys(), (QStringList{u"bootTime"_s, u"mode"_s, u"startedAt"_s}));
    EXPECT_FALSE(SharedKeepAwake{}.toJson().contains("session"_L1));
}

TEST(SharedKeepAwake, BadFieldsTakeTheirDefaultsOnly)
{
    // The unreadable end becomes no end; it is not worked out again from the 5 minutes that did
    // read.
    const SharedKeepAwake value = decoded(R"({"version":"x","session":{"mode":7,"minutes":5,"until":"soon","startedAt":100}})");
    EXPECT_EQ(value.version, 1);
    ASSERT_TRUE(value.session.has_value());
    EXPECT_EQ(value.session->mode, Mode::display);
    EXPECT_EQ(value.session->minutes, 5);
    EXPECT_EQ(value.session->until, std::nullopt);
    EXPECT_EQ(value.session->startedAt, Date{100});
    EXPECT_EQ(value.session->bootTime, kit::distantPast);
    // Without its boot time a session is void as soon as the boot is known.
    EXPECT_FALSE(value.session->isLive(start, boot));

    // A session of the wrong type is dropped while the rest is kept, but a top-level value that is
    // not an object fails the whole read.
    EXPECT_EQ(decoded(R"({"session":[1]})").session, std::nullopt);
    EXPECT_FALSE(kit::json::Codec<SharedKeepAwake>::read(QJsonValue(u"keepawake"_s)).has_value());
}

TEST(SharedKeepAwake, BootTimeIsBeforeNow)
{
    const Date now = Date::fromUnixSeconds(static_cast<double>(QDateTime::currentSecsSinceEpoch()));
    const std::optional<Date> found = SharedKeepAwake::currentBootTime(now);
    ASSERT_TRUE(found.has_value());
    // The present time is cut to whole seconds and may lag by almost one, hence the second of
    // slack.
    EXPECT_LT(*found, now.adding(1));
}

} // namespace
