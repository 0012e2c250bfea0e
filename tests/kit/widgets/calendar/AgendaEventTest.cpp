/*
 * Checks how a stored calendar event becomes the event an agenda shows, and how that event then
 * answers questions about time. The first two tests start from one complete stored event, change
 * the fields under test and convert it with from(), which gives nothing when the start or end is
 * unusable. The last test fills in events directly with small second counts, so the limits can be
 * read off the numbers, and also checks how raw status codes map to access states.
 */
#include "kit/widgets/calendar/AgendaAccess.h"
#include "kit/widgets/calendar/AgendaEvent.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::AgendaEvent;
using kit::CalendarEvent;

// Lasts one hour (726003600 - 726000000 = 3600 seconds) and has a title with blanks and a line
// break to trim. Location, notes and url stay unset, so a test that sets one of them knows where a
// call was found.
CalendarEvent storeEvent()
{
    return CalendarEvent{.uid = u"UID-1"_s,
                         .start = kit::Date{726000000},
                         .end = kit::Date{726003600},
                         .title = u"  Planning\n"_s,
                         .calendarTitle = u"Work"_s,
                         .calendarColor = kit::AgendaColor{0.2, 0.4, 0.6}};
}

} // namespace

TEST(AgendaEvent, TitlesPlacesAndIdentity)
{
    const std::optional<AgendaEvent> event = AgendaEvent::from(storeEvent());
    ASSERT_TRUE(event);
    EXPECT_EQ(event->title, u"Planning"_s);
    // The id joins uid and start, so two occurrences that share a uid still get different ids.
    // Whole seconds keep one decimal, ".0".
    EXPECT_EQ(event->id, u"UID-1@726000000.0"_s);
    EXPECT_EQ(event->location, std::nullopt);
    EXPECT_EQ(event->calendarTitle, u"Work"_s);
    EXPECT_EQ(event->color(), QColor::fromRgbF(0.2f, 0.4f, 0.6f));

    CalendarEvent later = storeEvent();
    later.start = kit::Date{726086400.25};
    EXPECT_EQ(AgendaEvent::from(later)->id, u"UID-1@726086400.25"_s);
    // The number is written in its short form, "0.1", although a double cannot hold 0.1 exactly.
    EXPECT_EQ(AgendaEvent::occurrenceID(u"u", kit::Date{0.1}), u"u@0.1"_s);
    EXPECT_EQ(AgendaEvent::occurrenceID(u"u", kit::Date{-5}), u"u@-5.0"_s);

    for (const std::optional<QString> &title : {std::optional<QString>(), std::optional(u" \n\t "_s)}) {
        CalendarEvent untitled = storeEvent();
        untitled.title = title;
        EXPECT_EQ(AgendaEvent::from(untitled)->title, u"New Event"_s);
    }
    CalendarEvent loose = storeEvent();
    // Only the calendar's title is removed, yet its colour goes too, and color() then falls back
    // to the system red.
    loose.calendarTitle.reset();
    const AgendaEvent looseEvent = *AgendaEvent::from(loose);
    EXPECT_TRUE(looseEvent.calendarTitle.isEmpty());
    EXPECT_EQ(looseEvent.calendarColor, std::nullopt);
    EXPECT_EQ(looseEvent.color(), kit::AgendaColor::systemRed());

    // Both moments must be present and finite; one missing, not-a-number or infinite value on
    // either side rejects the whole event.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const auto &[start, end] : {std::pair<std::optional<kit::Date>, std::optional<kit::Date>>{std::nullopt, kit::Date{1}},
                                     {kit::Date{1}, std::nullopt},
                                     {kit::Date{nan}, kit::Date{1}},
                                     {kit::Date{1}, kit::Date{std::numeric_limits<double>::infinity()}}}) {
        CalendarEvent broken = storeEvent();
        broken.start = start;
        broken.end = end;
        EXPECT_EQ(AgendaEvent::from(broken), std::nullopt);
    }
}

TEST(AgendaEvent, LocationsShowTheirLinesAndNoLoneLink)
{
    // A place is split at line breaks, its lines are trimmed, blank ones dropped and the rest
    // joined with ", ". Nothing is shown if no text remains or if a link is all there is; a link
    // next to other text stays.
    const struct {
        QString location;
        std::optional<QString> shown;
    } rows[] = {
        {u"Room 1\r\n\r\n  Floor 2 \r\n"_s, u"Room 1, Floor 2"_s},
        {u"A\u2028B\u0085C\vD\fE\u2029F"_s, u"A, B, C, D, E, F"_s},
        {u"\u3000Hall\t"_s, u"Hall"_s},
        {u" \n \r\n "_s, std::nullopt},
        {u"https://zoom.us/j/1"_s, std::nullopt},
        {u" https://zoom.us/j/1 \n"_s, std::nullopt},
        {u"Room 1 https://zoom.us/j/1"_s, u"Room 1 https://zoom.us/j/1"_s},
        {u"https://zoom.us/j/1\nRoom 1"_s, u"https://zoom.us/j/1, Room 1"_s},
    };
    for (const auto &row : rows)
        EXPECT_EQ(AgendaEvent::shownLocation(row.location), row.shown) << row.location.toStdString();

    CalendarEvent onlyLink = storeEvent();
    // The link is hidden as a place but still recognised as the event's call.
    onlyLink.location = u"https://zoom.us/j/1"_s;
    const AgendaEvent event = *AgendaEvent::from(onlyLink);
    EXPECT_EQ(event.location, std::nullopt);
    ASSERT_TRUE(event.call);
    EXPECT_EQ(event.call->service, kit::AgendaCallService::zoom);

    // The link field beats the place, which beats the notes.
    CalendarEvent all = storeEvent();
    all.url = u"https://meet.google.com/abc"_s;
    all.location = u"https://teams.live.com/meet/1"_s;
    all.notes = u"https://zoom.us/j/1"_s;
    EXPECT_EQ(AgendaEvent::from(all)->call->service, kit::AgendaCallService::googleMeet);
    all.url.reset();
    EXPECT_EQ(AgendaEvent::from(all)->call->service, kit::AgendaCallService::teams);
    all.location.reset();
    EXPECT_EQ(AgendaEvent::from(all)->call->service, kit::AgendaCallService::zoom);
}

TEST(AgendaEvent, MomentsAroundTheEvent)
{
    // Joining opens 600 seconds before the start: 1000 - 600 = 400 is allowed, 399 is too early.
    // The end, 2000, is already too late, and without a call even 400 is refused.
    AgendaEvent event{.start = kit::Date{1000}, .end = kit::Date{2000}};
    EXPECT_FALSE(event.isJoinable(kit::Date{400}));
    event.call = kit::AgendaCall{kit::AgendaCallService::zoom, u"https://zoom.us/j/1"_s};
    EXPECT_TRUE(event.isJoinable(kit::Date{400}));
    EXPECT_FALSE(event.isJoinable(kit::Date{399}));
    EXPECT_FALSE(event.isJoinable(kit::Date{2000}));
    event.isAllDay = true;
    EXPECT_FALSE(event.isJoinable(kit::Date{1500}));
    EXPECT_TRUE(event.isHappening(kit::Date{1000}));
    EXPECT_FALSE(event.isHappening(kit::Date{2000}));
    EXPECT_TRUE(event.hasEnded(kit::Date{2000}));

    // The range includes its start and excludes its end. An event without length at 100 therefore
    // counts, while one that ends at 100 or starts at 200 merely touches the range.
    const AgendaEvent instant{.start = kit::Date{100}, .end = kit::Date{100}};
    EXPECT_TRUE(instant.overlaps(kit::Date{100}, kit::Date{200}));
    const AgendaEvent before{.start = kit::Date{50}, .end = kit::Date{100}};
    EXPECT_FALSE(before.overlaps(kit::Date{100}, kit::Date{200}));
    const AgendaEvent atEnd{.start = kit::Date{200}, .end = kit::Date{300}};
    EXPECT_FALSE(atEnd.overlaps(kit::Date{100}, kit::Date{200}));
    EXPECT_EQ(kit::AgendaAccessStatus::access(3), kit::AgendaAccess::granted);
    EXPECT_EQ(kit::AgendaAccessStatus::access(0), kit::AgendaAccess::notAsked);
    for (const qint64 status : {1, 2, 4, 99, -1})
        EXPECT_EQ(kit::AgendaAccessStatus::access(status), kit::AgendaAccess::denied);
}
