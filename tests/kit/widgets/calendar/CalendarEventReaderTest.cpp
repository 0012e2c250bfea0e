/*
 * Checks reading events from a store, both directly and through a queue. readNow() answers at once
 * with the access state and the filtered, ordered events of a time range. The agenda reader works
 * out the range from the current time, a day count and a calendar, and passes its result to a
 * callback later, so the tests wait for it. Read and access requests are answered in the order
 * they were made.
 */
#include "kit/widgets/calendar/CalendarEventReader.h"

#include "platform/fake/FakeEventStore.h"
#include "tests/kit/widgets/calendar/CalendarFixtures.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

using kit::AgendaAccess;
using kit::CalendarEvent;
using kit::CalendarEventReader;
using kit::Date;
using namespace Qt::StringLiterals;

namespace {

const kit::LocalCalendar berlin = calendarOf("de_DE", "Europe/Berlin");

// Length is given in minutes and stored as an end date. Attendees and the all-day flag are left
// for each test to set.
CalendarEvent event(const char *uid, Date start, double minutes, const char *title = "Event")
{
    CalendarEvent made;
    made.uid = QString::fromLatin1(uid);
    made.title = QString::fromLatin1(title);
    made.start = start;
    made.end = start.adding(minutes * 60);
    return made;
}

CalendarEvent::Attendee attendee(bool isCurrentUser, CalendarEvent::Participation participation)
{
    return {.address = u"mailto:someone@example.com"_s, .participation = participation, .isCurrentUser = isCurrentUser};
}

QStringList titles(const QList<kit::AgendaEvent> &events)
{
    QStringList made;
    for (const kit::AgendaEvent &one : events)
        made.append(one.title);
    return made;
}

} // namespace

TEST(CalendarEventReader, KeepsWhatTheUserGoesToInAgendaOrder)
{
    const Date nine = clock(berlin, QDate(2026, 10, 20), QTime(9, 0));
    CalendarEvent cancelled = event("cancelled", nine, 30, "Cancelled");
    cancelled.status = CalendarEvent::Status::canceled;
    CalendarEvent declined = event("declined", nine, 30, "Declined");
    // Another attendee accepts, but the current user's refusal alone removes the event.
    declined.attendees = {attendee(false, CalendarEvent::Participation::accepted),
                          attendee(true, CalendarEvent::Participation::declined)};
    CalendarEvent otherDeclined = event("other", nine, 30, "Others declined");
    // The opposite case: someone else's refusal does not count, so this event is kept.
    otherDeclined.attendees = {attendee(false, CalendarEvent::Participation::declined)};
    CalendarEvent tentative = event("tentative", nine, 30, "Tentative");
    tentative.attendees = {attendee(true, CalendarEvent::Participation::tentative)};
    CalendarEvent allDay = event("all-day", nine, 24 * 60, "All day");
    allDay.isAllDay = true;
    CalendarEvent noEnd = event("no-end", nine, 30, "No end");
    // Without an end the event cannot be converted and is left out, although its start is valid.
    noEnd.end.reset();
    const CalendarEvent later = event("later", nine.adding(3600), 30, "Later");
    const CalendarEvent longer = event("longer", nine, 60, "A longer one");

    platform::FakeEventStore store;
    store.setEvents({later, cancelled, declined, otherDeclined, tentative, allDay, noEnd, longer});
    const auto result = CalendarEventReader::readNow(store, nine.adding(-86400), nine.adding(86400));
    EXPECT_EQ(result.access, AgendaAccess::granted);
    // Four of the eight stored events begin at nine and are kept. The all-day one leads, then the
    // earlier end wins over the title: "A longer one" ends at 10:00 and so follows the two that
    // end at 9:30, although its title sorts first.
    EXPECT_EQ(titles(result.events),
              (QStringList{u"All day"_s, u"Others declined"_s, u"Tentative"_s, u"A longer one"_s, u"Later"_s}));

    for (const AgendaAccess access : {AgendaAccess::notAsked, AgendaAccess::denied}) {
        store.setAccess(access);
        // Without access the result carries just the access state and no events, even though the
        // store still holds them.
        EXPECT_EQ(CalendarEventReader::readNow(store, nine.adding(-86400), nine.adding(86400)),
                  CalendarEventReader::Result{.access = access});
    }
}

TEST(CalendarEventReader, AgendaReadsEightDaysFromTheStartOfTodayAndAnswersInOrder)
{
    const Date now = clock(berlin, QDate(2026, 10, 20), QTime(15, 30));
    platform::FakeEventStore store;
    // Eight days from midnight on 20 October end at midnight on 28 October. The morning event is
    // over by 15:30 but lies inside; the one starting exactly at the end does not. Berlin gains an
    // hour on 25 October, so a range of 8 * 24 hours would stop at 23:00 on the 27th and lose
    // "Last day".
    store.setEvents({
        event("yesterday", clock(berlin, QDate(2026, 10, 19), QTime(9, 0)), 30, "Yesterday"),
        event("morning", clock(berlin, QDate(2026, 10, 20), QTime(8, 0)), 30, "This morning"),
        event("last", clock(berlin, QDate(2026, 10, 27), QTime(23, 0)), 30, "Last day"),
        event("after", clock(berlin, QDate(2026, 10, 28), QTime(0, 0)), 30, "After"),
    });
    kit::CalendarAgendaReader reader(store);
    EXPECT_EQ(reader.label(), u"app.orlanthe.kit.calendar-agenda"_s);
    QList<QStringList> answers;
    bool accessAnswered = false;
    // Both reads share this callback and append to one list, so its size tells how many have been
    // answered.
    const auto answer = [&answers](const CalendarEventReader::Result &result) { answers.append(titles(result.events)); };
    reader.read(now, 8, berlin, answer);
    reader.requestAccess([&] {
        accessAnswered = true;
        // The access callback comes second because its request was made second; the read must
        // already have added its answer by then.
        EXPECT_EQ(answers.size(), 1) << "after the read asked before";
    });
    // The wait keeps the event loop running so that answers can arrive; five seconds is the
    // longest it waits, not a fixed delay.
    ASSERT_TRUE(QTest::qWaitFor([&accessAnswered] { return accessAnswered; }, 5000));
    EXPECT_EQ(answers.constFirst(), (QStringList{u"This morning"_s, u"Last day"_s}));

    store.setAccess(AgendaAccess::denied);
    reader.read(now, 8, berlin, answer);
    ASSERT_TRUE(QTest::qWaitFor([&answers] { return answers.size() == 2; }, 5000));
    // A refused read still calls back, with an empty list, so a caller is not left waiting.
    EXPECT_TRUE(answers.constLast().isEmpty());

    kit::CalendarMonthReader month(store);
    EXPECT_EQ(month.label(), u"app.orlanthe.kit.calendar-month"_s);
}
