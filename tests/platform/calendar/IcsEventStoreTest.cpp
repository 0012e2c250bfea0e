/*
 * Checks how calendar text becomes events within a time range, and how a store picks, reads and
 * watches its files. The parsing tests wrap bare event text in a calendar, hand it to the static
 * parser with a range, and compare starts after sorting, so that no order of events is relied on.
 * The tests of the store write real files into fresh folders, build a store over those paths and
 * ask it for access and events. Expected times are given in UTC, and local times mean UTC too,
 * unless a LocalZone object is alive.
 */
#include "platform/calendar/IcsEventStore.h"
#include "kit/files/UserDefaults.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <algorithm>
#include <ctime>

#include <sys/stat.h>

using kit::AgendaAccess;
using kit::CalendarEvent;
using kit::Date;
using platform::IcsEventStore;
using namespace Qt::StringLiterals;

namespace {

// Builds the instant from UTC fields, so an expected time stays the same while LocalZone has
// another zone in force.
Date utc(int year, int month, int day, int hour = 0, int minute = 0)
{
    return Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC));
}

// The process's zone for one test, put back after it: the tests run in UTC.
class LocalZone {
public:
    explicit LocalZone(const char *zone)
    {
        qputenv("TZ", zone);
        // The C library keeps the zone it last read, so a changed TZ counts for certain only after
        // this call.
        tzset();
    }
    // Runs also when a failed ASSERT leaves the test early, so the next test does not inherit the
    // zone.
    ~LocalZone()
    {
        qputenv("TZ", "UTC");
        tzset();
    }
    // A copy would put UTC back at its own end, while the first object still stands for the other
    // zone.
    LocalZone(const LocalZone &) = delete;
    LocalZone &operator=(const LocalZone &) = delete;
};

// The body goes in unchanged, so it must consist of whole lines that each end in CRLF. Without the
// last CRLF, END:VCALENDAR would run into the body's last line.
QByteArray calendar(const QByteArray &body)
{
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//EN\r\n" + body + "END:VCALENDAR\r\n";
}

// Summer time (+02:00) begins on the last Sunday of March at 02:00 and ends on the last Sunday of
// October at 03:00. In 2026 that is 25 October, so 09:00 is 07:00 UTC on the 22nd but 08:00 UTC on
// the 29th.
const QByteArray berlin = "BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin\r\n"
                          "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nTZNAME:CEST\r\n"
                          "DTSTART:19700329T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU\r\nEND:DAYLIGHT\r\n"
                          "BEGIN:STANDARD\r\nTZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nTZNAME:CET\r\n"
                          "DTSTART:19701025T030000\r\nRRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU\r\nEND:STANDARD\r\n"
                          "END:VTIMEZONE\r\n";

// Each event must have a start, as the optional is read without a check. Sorting makes two lists
// comparable whatever order the parser gave; repeated starts are kept, so a doubled occurrence
// still shows.
QList<Date> startsOf(QList<CalendarEvent> events)
{
    QList<Date> starts;
    for (const CalendarEvent &event : events)
        starts.append(*event.start);
    std::sort(starts.begin(), starts.end());
    return starts;
}

// The calendar text made here carries no name of its own, so the file title "Home" is what the
// events report as their calendar.
QList<CalendarEvent> parsed(const QByteArray &text, Date from, Date to, const QStringList &addresses = {})
{
    return IcsEventStore::parse(calendar(text), from, to, addresses, {.fileTitle = u"Home"_s});
}

} // namespace

TEST(IcsEventStore, RepeatsAreExpandedWithoutExcludedOrMovedOccurrences)
{
    // Weekly on Mondays from 5 October 2026 at 10:00 UTC; the 12th is excluded and the 19th
    // moved to the 20th at 15:00.
    const QList<CalendarEvent> events = parsed(
        "BEGIN:VEVENT\r\nUID:weekly\r\nSUMMARY:Stand-up\r\nDTSTART:20261005T100000Z\r\nDTEND:20261005T103000Z\r\n"
        "RRULE:FREQ=WEEKLY\r\nEXDATE:20261012T100000Z\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:weekly\r\nSUMMARY:Stand-up, moved\r\nRECURRENCE-ID:20261019T100000Z\r\n"
        "DTSTART:20261020T150000Z\r\nDTEND:20261020T153000Z\r\nEND:VEVENT\r\n",
        utc(2026, 10, 1), utc(2026, 11, 1));
    // The Mondays in range are the 5th, 12th, 19th and 26th. Taking out the 12th and replacing the
    // 19th by the 20th leaves three; a fourth start would mean the moved occurrence was given
    // twice or the exclusion was missed.
    EXPECT_EQ(startsOf(events), (QList<Date>{utc(2026, 10, 5, 10), utc(2026, 10, 20, 15), utc(2026, 10, 26, 10)}));
    for (const CalendarEvent &event : events) {
        EXPECT_EQ(event.uid, u"weekly"_s);
        // Both the repeats and the moved occurrence last 30 minutes: repeats carry the length of
        // the first event over, while the moved one has its own end.
        EXPECT_EQ(event.end->secondsSince(*event.start), 1800);
        EXPECT_EQ(event.calendarTitle, u"Home"_s);
    }
}

TEST(IcsEventStore, TimesAreReadInTheirZones)
{
    // New York is four hours behind UTC on the October days used here, so a local midnight is
    // 04:00 UTC and a floating 09:00 is 13:00 UTC. With the tests' usual UTC, a floating time
    // wrongly read as UTC would go unnoticed.
    const LocalZone zone("America/New_York");
    // The end date of an all-day event is exclusive: 20 to 22 October covers two days and ends at
    // midnight as the 22nd begins. The two Berlin cases differ in where the rules come from: the
    // first brings its own VTIMEZONE, the second has only the zone's name to go by.
    const struct {
        const char *name;
        QByteArray body;
        QList<Date> starts;
        QList<Date> ends;
        bool allDay;
    } cases[] = {
        {"all-day dates end at the start of the day after",
         "BEGIN:VEVENT\r\nUID:trip\r\nDTSTART;VALUE=DATE:20261020\r\nDTEND;VALUE=DATE:20261022\r\nEND:VEVENT\r\n",
         {utc(2026, 10, 20, 4)}, {utc(2026, 10, 22, 4)}, true},
        {"a date without an end lasts the day",
         "BEGIN:VEVENT\r\nUID:day\r\nDTSTART;VALUE=DATE:20261020\r\nEND:VEVENT\r\n",
         {utc(2026, 10, 20, 4)}, {utc(2026, 10, 21, 4)}, true},
        {"Berlin across the October change, by the file's own zone",
         berlin + "BEGIN:VEVENT\r\nUID:berlin\r\nDTSTART;TZID=Europe/Berlin:20261022T090000\r\n"
                  "DTEND;TZID=Europe/Berlin:20261022T100000\r\nRRULE:FREQ=WEEKLY;COUNT=2\r\nEND:VEVENT\r\n",
         {utc(2026, 10, 22, 7), utc(2026, 10, 29, 8)}, {utc(2026, 10, 22, 8), utc(2026, 10, 29, 9)}, false},
        {"Berlin by the system's zone database",
         "BEGIN:VEVENT\r\nUID:tzdb\r\nDTSTART;TZID=Europe/Berlin:20261029T090000\r\n"
         "DTEND;TZID=Europe/Berlin:20261029T100000\r\nEND:VEVENT\r\n",
         {utc(2026, 10, 29, 8)}, {utc(2026, 10, 29, 9)}, false},
        {"floating time in the local zone",
         "BEGIN:VEVENT\r\nUID:floating\r\nDTSTART:20261020T090000\r\nDTEND:20261020T093000\r\nEND:VEVENT\r\n",
         {utc(2026, 10, 20, 13)}, {utc(2026, 10, 20, 13, 30)}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QList<CalendarEvent> events = parsed(c.body, utc(2026, 10, 1), utc(2026, 11, 30));
        // The expected lists are in order of time and are compared by index, so the events must be
        // sorted first.
        std::sort(events.begin(), events.end(), [](const auto &a, const auto &b) { return *a.start < *b.start; });
        // Stops the test on a wrong count, because the loop below indexes the expected lists by
        // the events' positions.
        ASSERT_EQ(events.size(), c.starts.size());
        for (qsizetype i = 0; i < events.size(); ++i) {
            EXPECT_EQ(*events[i].start, c.starts[i]) << i;
            EXPECT_EQ(*events[i].end, c.ends[i]) << i;
            EXPECT_EQ(events[i].isAllDay, c.allDay);
        }
    }
}

TEST(IcsEventStore, StatusAndTheUsersOwnAnswerAreReported)
{
    const QList<CalendarEvent> events = parsed(
        "BEGIN:VEVENT\r\nUID:cancelled\r\nDTSTART:20261020T100000Z\r\nSTATUS:CANCELLED\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:declined\r\nDTSTART:20261020T110000Z\r\n"
        "ATTENDEE;CN=Ann;PARTSTAT=DECLINED:mailto:Ann@Example.com\r\n"
        "ATTENDEE;PARTSTAT=ACCEPTED:mailto:bob@example.com\r\nEND:VEVENT\r\n",
        utc(2026, 10, 1), utc(2026, 11, 1), {u"ann@example.com"_s});
    ASSERT_EQ(events.size(), 2);
    // The result of the search is read without a check, so the uid must be among the events. The
    // count of two asserted above guards against an empty list.
    const auto byUid = [&events](const QString &uid) {
        return *std::find_if(events.begin(), events.end(), [&uid](const auto &e) { return e.uid == uid; });
    };
    EXPECT_EQ(byUid(u"cancelled"_s).status, CalendarEvent::Status::canceled);
    const CalendarEvent declined = byUid(u"declined"_s);
    // The count is asserted before the attendees are indexed; they are expected in the order of
    // their lines in the file.
    ASSERT_EQ(declined.attendees.size(), 2);
    EXPECT_TRUE(declined.attendees[0].isCurrentUser);
    EXPECT_EQ(declined.attendees[0].participation, CalendarEvent::Participation::declined);
    EXPECT_EQ(declined.attendees[0].name, u"Ann"_s);
    EXPECT_FALSE(declined.attendees[1].isCurrentUser);
    EXPECT_EQ(declined.attendees[1].participation, CalendarEvent::Participation::accepted);
}

TEST(IcsEventStore, RunawayAndBrokenEventsAreBounded)
{
    // The range below runs from 20 October to 1 November, its end excluded, so a daily rule gives
    // the 20th to the 31st, 12 events, however large its COUNT. A rule for every second would give
    // over a million there and is cut at maxOccurrences. A bad rule or a zone without rules does
    // not lose the event: it is given once. Only an event without a start is left out.
    const struct {
        const char *name;
        QByteArray body;
        qsizetype count;
    } cases[] = {
        {"every second is capped", "BEGIN:VEVENT\r\nUID:s\r\nDTSTART:20261020T000000Z\r\nRRULE:FREQ=SECONDLY\r\nEND:VEVENT\r\n",
         IcsEventStore::maxOccurrences},
        {"a count of 10^9 stops at the range",
         "BEGIN:VEVENT\r\nUID:c\r\nDTSTART:20261020T000000Z\r\nRRULE:FREQ=DAILY;COUNT=1000000000\r\nEND:VEVENT\r\n", 12},
        {"no start is skipped", "BEGIN:VEVENT\r\nUID:n\r\nSUMMARY:Nothing\r\nEND:VEVENT\r\n", 0},
        {"a rule that is no rule", "BEGIN:VEVENT\r\nUID:r\r\nDTSTART:20261020T000000Z\r\nRRULE:FREQ=SOMETIMES\r\nEND:VEVENT\r\n", 1},
        {"a long line", "BEGIN:VEVENT\r\nUID:l\r\nDTSTART:20261020T000000Z\r\nSUMMARY:" + QByteArray(1 << 20, 'x') + "\r\nEND:VEVENT\r\n", 1},
        {"a zone without rules",
         "BEGIN:VTIMEZONE\r\nTZID:Nowhere/Broken\r\nEND:VTIMEZONE\r\nBEGIN:VEVENT\r\nUID:z\r\n"
         "DTSTART;TZID=Nowhere/Broken:20261020T100000\r\nDTEND;TZID=Nowhere/Broken:20261020T110000\r\nEND:VEVENT\r\n",
         1},
        {"no end", "BEGIN:VEVENT\r\nUID:e\r\nDTSTART:20261020T100000Z\r\nEND:VEVENT\r\n", 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parsed(c.body, utc(2026, 10, 20), utc(2026, 11, 1)).size(), c.count) << c.name;
    // Text that is no calendar gives an empty list, the same as a calendar without events in the
    // range.
    EXPECT_TRUE(IcsEventStore::parse("not a calendar", utc(2026, 10, 1), utc(2026, 11, 1), {}, {}).isEmpty());
}

TEST(IcsEventStore, ARuleBegunCenturiesAgoGivesItsRepeatsInTheRange)
{
    // Stepped from DTSTART, these rules would need more steps than any rule is given. Days
    // before 15 October 1582 are counted as libical counts them, by the Julian calendar.
    QList<Date> everyOtherDay;
    // The days 1, 3, 5 and so on to 31 give 16 starts. The even distance worked out below makes 1
    // October itself an occurrence, and with it the other odd days.
    for (int day = 1; day <= 31; day += 2)
        everyOtherDay.append(utc(2026, 10, day, 8, 30));
    // The weekly rule has run for about 100,000 weeks by 2026. Its start is a Saturday in the
    // Julian calendar, so the repeats must be the October Saturdays; counting by the Gregorian
    // calendar would shift them to another weekday. The starts are floating and are read in the
    // tests' UTC.
    const struct {
        const char *name;
        QByteArray body;
        QList<Date> starts;
    } cases[] = {
        {"weekly from the year 100", "BEGIN:VEVENT\r\nUID:w\r\nDTSTART:01000104T100000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n",
         {utc(2026, 10, 3, 10), utc(2026, 10, 10, 10), utc(2026, 10, 17, 10), utc(2026, 10, 24, 10),
          utc(2026, 10, 31, 10)}},
        // 2 January 1400 (Julian) and 1 October 2026 are 228,906 days apart, an even number.
        {"every other day from 1400",
         "BEGIN:VEVENT\r\nUID:d\r\nDTSTART:14000102T083000\r\nRRULE:FREQ=DAILY;INTERVAL=2\r\nEND:VEVENT\r\n", everyOtherDay},
    };
    for (const auto &c : cases)
        EXPECT_EQ(startsOf(parsed(c.body, utc(2026, 10, 1), utc(2026, 11, 1))), c.starts) << c.name;
}

TEST(IcsEventStore, ARuleGivesTheSameRepeatsWhenItBeganLongBeforeTheRange)
{
    // The same reader asked from before DTSTART steps the rule from DTSTART itself, which
    // gives the repeats to compare with.
    const QByteArray rules[] = {
        "DTSTART:20070904T090000Z\r\nRRULE:FREQ=WEEKLY;INTERVAL=3;BYDAY=MO,TH;WKST=SU\r\n",
        "DTSTART:19970902T090000Z\r\nDTEND:19971012T090000Z\r\nRRULE:FREQ=WEEKLY;INTERVAL=5\r\n",
        "DTSTART;VALUE=DATE:20050104\r\nRRULE:FREQ=WEEKLY;INTERVAL=4;BYDAY=TU,SA\r\n",
        "DTSTART:20100101T120000Z\r\nRRULE:FREQ=WEEKLY;UNTIL=20261015T000000Z\r\n",
        "DTSTART:19900131T120000Z\r\nRRULE:FREQ=MONTHLY\r\n",
        "DTSTART:19900131T120000Z\r\nRRULE:FREQ=MONTHLY;INTERVAL=5;BYMONTHDAY=31,-3\r\n",
        "DTSTART:19900105T070000Z\r\nRRULE:FREQ=MONTHLY;INTERVAL=7;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1,2\r\n",
        "DTSTART;TZID=Europe/Berlin:19950326T013000\r\nRRULE:FREQ=MONTHLY;BYDAY=-1SU\r\n",
        "DTSTART:19960229T180000Z\r\nRRULE:FREQ=YEARLY\r\n",
        "DTSTART:19920229T180000Z\r\nRRULE:FREQ=YEARLY;INTERVAL=3\r\n",
        "DTSTART:19910210T100000Z\r\nRRULE:FREQ=YEARLY;INTERVAL=2;BYMONTH=2,10;BYDAY=-1SU,2WE\r\n",
        "DTSTART:19930517T100000Z\r\nRRULE:FREQ=YEARLY;BYWEEKNO=20,41,-5;BYDAY=MO,FR\r\n",
        "DTSTART:19930517T100000Z\r\nRRULE:FREQ=YEARLY;BYYEARDAY=1,280,-60;BYHOUR=6,18\r\n",
        "DTSTART:19950101T231500Z\r\nRRULE:FREQ=DAILY;INTERVAL=11;BYMONTH=2,10\r\n",
        "DTSTART:20251201T050000Z\r\nRRULE:FREQ=HOURLY;INTERVAL=71;BYMINUTE=0,40\r\n",
        "DTSTART:20260301T000700Z\r\nRRULE:FREQ=MINUTELY;INTERVAL=1270\r\n",
        // Across the change from the Julian calendar to the Gregorian.
        "DTSTART:15800303T100000\r\nRRULE:FREQ=WEEKLY;INTERVAL=40\r\n",
        "DTSTART:14000102T083000\r\nRRULE:FREQ=DAILY;INTERVAL=365\r\n",
        "DTSTART:15000131T120000\r\nRRULE:FREQ=MONTHLY;INTERVAL=7\r\n",
        "DTSTART:12000229T090000\r\nRRULE:FREQ=YEARLY\r\n",
    };
    // The second range holds 29 February 2028, which the yearly rules from leap days need. The one
    // from 1992 with INTERVAL=3 falls on it as well, since 36 years are 12 steps; the first range
    // has no such day.
    const struct {
        Date from;
        Date to;
    } ranges[] = {{utc(2026, 9, 1), utc(2027, 9, 1)}, {utc(2028, 2, 1), utc(2028, 3, 15)}};
    // Must lie before the earliest DTSTART among the rules, which is in the year 1200.
    const Date longAgo = utc(1000, 1, 1);
    for (const QByteArray &rule : rules) {
        // The Berlin zone goes into each body, though just one rule names it, so the rules can
        // stay plain text.
        const QByteArray body = berlin + "BEGIN:VEVENT\r\nUID:r\r\n" + rule + "END:VEVENT\r\n";
        for (const auto &range : ranges) {
            QList<CalendarEvent> reference = parsed(body, longAgo, range.to);
            // A list that reached the cap might have been cut off before the range, and would then
            // be no measure for the other reading.
            ASSERT_LT(reference.size(), IcsEventStore::maxOccurrences) << rule.constData();
            // Keeps what overlaps the range: a start before its end, and an end after its
            // beginning. The last condition is for an event without length that starts exactly
            // when the range does; its end is not later than the beginning, yet it belongs in.
            reference.removeIf([&](const CalendarEvent &event) {
                return !(*event.start < range.to && (*event.end > range.from || *event.start >= range.from));
            });
            EXPECT_EQ(startsOf(parsed(body, range.from, range.to)), startsOf(reference)) << rule.constData();
        }
    }
}

// Inputs that once made the reader slow or broke it (from fuzzing, among others) are read
// again on every run, over the year the fuzzing target asks for.
TEST(IcsEventStore, ReplaysRegressInputs)
{
    const QStringList names = testenv::fixtureNames(u"calendar/regress"_s);
    // With no inputs found, the loop below would pass without reading anything.
    EXPECT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QList<CalendarEvent> events = IcsEventStore::parse(testenv::fixture(u"calendar/regress/"_s + name),
                                                                 utc(2026, 1, 1), utc(2027, 1, 1), {}, {});
        // Beyond ending without a crash, a reading may give only events that touch the range. An
        // end equal to the range's beginning is allowed here, which admits events without length
        // at that instant.
        for (const CalendarEvent &event : events)
            EXPECT_TRUE(*event.start < utc(2027, 1, 1) && *event.end >= utc(2026, 1, 1));
    }
}

TEST(IcsEventStore, FoldersFilesAndAccess)
{
    const QString home = testenv::freshFolder(u"calendars"_s);
    const QString vdir = home + u"/.calendars/work"_s;
    // The day is written without a leading zero, so it must have two digits: 20 gives 20261020,
    // but 5 would give 2026105, which is no date.
    const auto event = [](const char *uid, int day) {
        return calendar("BEGIN:VEVENT\r\nUID:" + QByteArray(uid) + "\r\nDTSTART:202610" + QByteArray::number(day) +
                        "T100000Z\r\nEND:VEVENT\r\n");
    };
    ASSERT_TRUE(testenv::writeFile(vdir + u"/a.ics"_s, event("a", 20)));
    ASSERT_TRUE(testenv::writeFile(vdir + u"/b.ics"_s, event("b", 21)));
    ASSERT_TRUE(testenv::writeFile(vdir + u"/c.ics"_s, event("c", 22)));
    // A damaged file must cost only its own events, not those of its neighbours in the folder.
    ASSERT_TRUE(testenv::writeFile(vdir + u"/broken.ics"_s, "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:garbage"));
    // This file and the next name and colour the folder's events. Both end in a newline, which
    // must not become part of the title "Work" or spoil the colour.
    ASSERT_TRUE(testenv::writeFile(vdir + u"/displayname"_s, "Work\n"));
    ASSERT_TRUE(testenv::writeFile(vdir + u"/color"_s, "#FF0000\n"));
    const QString file = home + u"/family.ics"_s;
    // A single file carries its name and colour inside. The eight digits are red, green, blue and
    // alpha, so #00FF00FF is opaque green; read with alpha first, it would be a transparent
    // magenta.
    ASSERT_TRUE(testenv::writeFile(file, calendar("X-WR-CALNAME:Family\r\nX-APPLE-CALENDAR-COLOR:#00FF00FF\r\n"
                                                  "BEGIN:VEVENT\r\nUID:f\r\nDTSTART:20261023T100000Z\r\nEND:VEVENT\r\n")));
    // Far past any person's calendar: skipped without being read (a sparse file costs no disk).
    QFile huge(vdir + u"/huge.ics"_s);
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(100 * 1024 * 1024));
    huge.close();
    const QString fifo = home + u"/pipe.ics"_s;
    // Opening a pipe for reading waits until somebody writes to it. Nobody does here, so a store
    // that opened it plainly would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString loop = home + u"/loop"_s;
    // A link that points to itself can never be resolved to a file.
    ASSERT_TRUE(QFile::link(loop, loop));

    const IcsEventStore store({vdir, file, fifo, loop, home + u"/missing.ics"_s}, {});
    EXPECT_EQ(store.access(), AgendaAccess::granted);
    const QList<CalendarEvent> events = store.events(utc(2026, 10, 1), utc(2026, 11, 1));
    // The events are a, b and c from the folder and f from the single file. The broken and the
    // huge file, the pipe, the loop and the missing path add none and do not take access away.
    ASSERT_EQ(events.size(), 4);
    for (const CalendarEvent &one : events) {
        const bool family = one.uid == u"f"_s;
        EXPECT_EQ(one.calendarTitle, family ? u"Family"_s : u"Work"_s);
        EXPECT_EQ(one.calendarColor, (kit::AgendaColor{family ? 0.0 : 1.0, family ? 1.0 : 0.0, 0}));
    }

    // Missing paths count as if no source had been named, while a source that exists but cannot be
    // read as a calendar means denied. One readable source is enough for granted, whatever the
    // others are.
    const struct {
        const char *name;
        QStringList sources;
        AgendaAccess access;
    } cases[] = {
        {"no sources", {}, AgendaAccess::notAsked},
        {"only missing ones", {home + u"/none.ics"_s}, AgendaAccess::notAsked},
        {"none readable", {fifo}, AgendaAccess::denied},
        {"one readable", {home + u"/none.ics"_s, file}, AgendaAccess::granted},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IcsEventStore(c.sources, {}).access(), c.access) << c.name;
}

TEST(IcsEventStore, AFileAddedToAWatchedFolderIsRead)
{
    const QString vdir = testenv::freshFolder(u"watched"_s);
    IcsEventStore store({vdir}, {});
    // This first reading finds the folder empty, so the event seen later can only come from the
    // change.
    EXPECT_TRUE(store.events(utc(2026, 10, 1), utc(2026, 11, 1)).isEmpty());
    QSignalSpy changed(&store, &kit::EventStore::changed);
    ASSERT_TRUE(testenv::writeFile(vdir + u"/new.ics"_s,
                                   calendar("BEGIN:VEVENT\r\nUID:new\r\nDTSTART:20261020T100000Z\r\nEND:VEVENT\r\n")));
    // Runs the event loop, through which the notice of the new file arrives, for at most five
    // seconds.
    ASSERT_TRUE(changed.wait(5000));
    // The same store is asked again: it must not answer from what it read while the folder was
    // empty.
    const QList<CalendarEvent> events = store.events(utc(2026, 10, 1), utc(2026, 11, 1));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.constFirst().uid, u"new"_s);
}

TEST(IcsEventStore, DefaultSourcesAreEvolutionsAndTheVdirCollections)
{
    const QString home = testenv::freshFolder(u"default-home"_s);
    ASSERT_TRUE(testenv::writeFile(home + u"/data/evolution/calendar/system/calendar.ics"_s, calendar({})));
    // This folder holds no calendar.ics, so it must not appear among the sources. A collection
    // under .calendars is listed as the folder itself, even when empty.
    QDir().mkpath(home + u"/data/evolution/calendar/empty"_s);
    QDir().mkpath(home + u"/.calendars/personal"_s);
    EXPECT_EQ(IcsEventStore::defaultSources(home, home + u"/data"_s),
              (QStringList{home + u"/data/evolution/calendar/system/calendar.ics"_s, home + u"/.calendars/personal"_s}));
}

TEST(IcsEventStore, TheSettingNamesTheSourcesAndTheUsersAddresses)
{
    const QString home = testenv::freshFolder(u"setting-home"_s);
    QDir().mkpath(home + u"/.calendars/personal"_s);
    const QStringList desktops{home + u"/.calendars/personal"_s};
    // An unset key and an empty list differ: the first falls back to the desktop's calendars, the
    // second means none. In the list, /a/b/../c.ics is shortened to /a/c.ics, the relative and
    // blank entries go, and /d is kept once. Addresses lose the spaces around them, but keep their
    // scheme and case.
    const struct {
        const char *name;
        QVariant sources;
        QVariant addresses;
        IcsEventStore::Setting setting;
    } cases[] = {
        {"unset: the desktop's calendars", {}, {}, {.sources = desktops}},
        {"one text", u"/srv/work.ics"_s, u" me@example.com "_s,
         {.sources = {u"/srv/work.ics"_s}, .addresses = {u"me@example.com"_s}}},
        {"a list, relative paths and blanks left out",
         QStringList{u"/a/b/../c.ics"_s, u"relative.ics"_s, u" "_s, u"/d"_s, u"/d"_s},
         QStringList{u"me@example.com"_s, u"mailto:Me@Work.example"_s},
         {.sources = {u"/a/c.ics"_s, u"/d"_s}, .addresses = {u"me@example.com"_s, u"mailto:Me@Work.example"_s}}},
        {"an empty list: no calendars", QStringList{}, {}, {}},
        {"a number: no calendars", 7, {}, {}},
    };
    for (const auto &c : cases) {
        kit::UserDefaults defaults = kit::UserDefaults::atPath(testenv::freshFolder(u"setting"_s) + u"/kit.conf"_s);
        // An invalid value stands for a key that is not set, so nothing may be written for it;
        // otherwise the fallback would not be tested.
        if (c.sources.isValid())
            defaults.setValue(QString(IcsEventStore::sourcesKey), c.sources);
        if (c.addresses.isValid())
            defaults.setValue(QString(IcsEventStore::addressesKey), c.addresses);
        // Must come before the second object is made, which sees only what has reached the file.
        defaults.sync();
        // Read back from the file, as the program reads it at its next start.
        const kit::UserDefaults reread = kit::UserDefaults::atPath(defaults.filePath());
        const IcsEventStore::Setting setting = IcsEventStore::setting(reread, home, home + u"/data"_s);
        EXPECT_EQ(setting.sources, c.setting.sources) << c.name;
        EXPECT_EQ(setting.addresses, c.setting.addresses) << c.name;
    }
}
