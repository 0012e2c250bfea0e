/*
 * Turns a calendar event into the value an agenda draws, or into nothing when its start or end is
 * absent or not finite. The start is copied before the identity is built, because the identity
 * joins the uid to that start and so keeps the occurrences of one repeating event apart. The
 * location text takes two paths: cleaned up it becomes the shown place, and raw it goes into the
 * search for a call, so a link dropped from the place still reaches that search.
 */
#include "kit/widgets/calendar/AgendaEvent.h"

#include "kit/widgets/calendar/AgendaLinkFinder.h"


#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// White space within a line: the tab and the space separators.
bool isLineSpace(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

QStringView trimLine(QStringView line)
{
    while (!line.isEmpty() && isLineSpace(line.front()))
        line = line.sliced(1);
    while (!line.isEmpty() && isLineSpace(line.back()))
        line.chop(1);
    return line;
}

} // namespace

QString AgendaEvent::occurrenceID(QStringView uid, Date start)
{
    // The shortest text that reads back as the same number, always with a fraction.
    char digits[400];
    // Fixed notation of a finite double fits in 400 characters even at the largest and smallest
    // magnitudes. A whole number comes out bare, so 726000000 gets its ".0" below.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, start.secondsSinceReference,
                                            std::chars_format::fixed);
    QString seconds = error == std::errc() ? QString::fromLatin1(digits, end - digits) : u"0"_s;
    if (!seconds.contains(u'.'))
        seconds += u".0"_s;
    return uid + u'@' + seconds;
}

std::optional<QString> AgendaEvent::shownLocation(QStringView location)
{
    QStringList lines;
    qsizetype lineStart = 0;
    // The loop runs one step past the last character so that the final line, which has no break
    // after it, is collected too. "Room 4\r\n Main St " gives "Room 4", an empty line that is
    // dropped, and "Main St".
    for (qsizetype i = 0; i <= location.size(); ++i) {
        if (i < location.size() && !isLineBreak(location[i]))
            continue;
        const QStringView line = trimLine(location.sliced(lineStart, i - lineStart));
        if (!line.isEmpty())
            lines.append(line.toString());
        lineStart = i + 1;
    }
    QString joined = lines.join(u", "_s);
    if (joined.isEmpty())
        return std::nullopt;
    // A place that is nothing but a meeting link is no place to show.
    if (const std::optional<AgendaLinkFinder::Link> link = AgendaLinkFinder::firstLink(joined);
        link && link->start == 0 && link->length == joined.size())
        return std::nullopt;
    return joined;
}

std::optional<AgendaEvent> AgendaEvent::from(const CalendarEvent &event)
{
    // A moment that is not a finite number places the event nowhere.
    if (!event.start || !event.end || !std::isfinite(event.start->secondsSinceReference)
        || !std::isfinite(event.end->secondsSinceReference))
        return std::nullopt;
    AgendaEvent agenda;
    agenda.start = *event.start;
    agenda.end = *event.end;
    agenda.title = event.title.value_or(QString()).trimmed();
    if (agenda.title.isEmpty())
        agenda.title = u"New Event"_s;
    agenda.location = shownLocation(event.location.value_or(QString()));
    agenda.id = occurrenceID(event.uid, agenda.start);
    agenda.eventIdentifier = event.eventIdentifier;
    agenda.isAllDay = event.isAllDay;
    agenda.calendarTitle = event.calendarTitle.value_or(QString());
    // A colour is kept only along with a calendar title; without one, color() falls back to the
    // system red.
    agenda.calendarColor = event.calendarTitle ? event.calendarColor : std::nullopt;
    agenda.call = AgendaCall::find({event.url, event.location.value_or(QString()), event.notes});
    return agenda;
}

} // namespace kit
