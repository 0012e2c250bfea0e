/*
 * Turns contacts into the sorted rows of a birthday list, and names into initials. upcoming()
 * tries each contact in the current calendar year and, if that day has passed, in the next one;
 * both tries go through occurrence(), which settles 29 February and rejects impossible days. Today
 * is reduced to its first instant before comparing, so a birthday stays current for the whole day.
 * One CalendarDays object serves the date arithmetic and supplies the locale for the name order.
 */
#include "kit/widgets/sky/birthdays/UpcomingBirthdays.h"

#include "kit/foundation/Graphemes.h"
#include "kit/foundation/IcuText.h"
#include "kit/foundation/StandardOrder.h"
#include "kit/widgets/sky/CalendarDays.h"

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>

namespace kit::UpcomingBirthdays {

namespace {

bool isGregorianLeapYear(qint64 year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// The start of the birthday's day in year `year`, or nothing when the calendar rolls the day
// into another month (31 April) or cannot form it.
std::optional<Date> occurrence(CalendarDays &days, const BirthdayContact &contact, qint64 year)
{
    // Keeps the cast to int below in range and the calendar away from extreme years.
    if (year < -1000000 || year > 1000000)
        return std::nullopt;
    // The Gregorian rule decides: 2000 keeps 29 February, while 1900 and 2023 use the 28th.
    const qint64 day = contact.month == 2 && contact.day == 29 && !isGregorianLeapYear(year) ? 28 : contact.day;
    const std::optional<Date> moment = days.dateOf(static_cast<int>(year), static_cast<int>(contact.month),
                                                   static_cast<int>(day));
    // ICU months count from 0, so April is 3; 31 April rolls over to May, reads 4 and is rejected.
    if (!moment || days.field(*moment, UCAL_MONTH) != contact.month - 1)
        return std::nullopt;
    return days.startOfDay(*moment);
}

// The first user-perceived character of a word, when it begins with a letter.
QStringView leadingLetter(QStringView word)
{
    const QStringView first = graphemePrefix(word, 1);
    if (first.isEmpty())
        return {};
    const char32_t codePoint = first.at(0).isHighSurrogate() && first.size() > 1
        ? QChar::surrogateToUcs4(first.at(0), first.at(1))
        : first.at(0).unicode();
    return u_isalpha(static_cast<UChar32>(codePoint)) ? first : QStringView();
}

} // namespace

QList<UpcomingBirthday> upcoming(const QList<BirthdayContact> &contacts, Date from, const icu::Calendar &calendar,
                                 qsizetype limit)
{
    QList<UpcomingBirthday> rows;
    if (limit <= 0)
        return rows;
    CalendarDays days(calendar);
    const std::optional<Date> start = days.startOfDay(from);
    const std::optional<int> thisYear = start ? days.field(*start, UCAL_YEAR) : std::nullopt;
    if (!thisYear)
        return rows;
    for (const BirthdayContact &contact : contacts) {
        if (contact.month < 1 || contact.month > 12 || contact.day < 1 || contact.day > 31)
            continue;
        qint64 year = *thisYear;
        std::optional<Date> next = occurrence(days, contact, year);
        // A day that fails this year drops the contact without a try at the next.
        if (!next)
            continue;
        if (*next < *start) {
            year += 1;
            next = occurrence(days, contact, year);
            if (!next)
                continue;
        }
        std::optional<qint64> turning;
        // Counted from the year of the occurrence, not today's: someone born in 1990 whose next
        // birthday falls in 2025 turns 35.
        if (contact.year && year - *contact.year > 0)
            turning = year - *contact.year;
        rows.append(UpcomingBirthday{contact, *next, days.difference(*start, *next, UCAL_DATE), turning});
    }
    const StandardOrder names(days.locale());
    // Rows equal in all three keys keep the order of the input.
    std::stable_sort(rows.begin(), rows.end(), [&](const UpcomingBirthday &a, const UpcomingBirthday &b) {
        if (a.days != b.days)
            return a.days < b.days;
        if (const int order = names.compare(a.contact.name, b.contact.name); order != 0)
            return order < 0;
        return compareCanonically(a.contact.id, b.contact.id) < 0;
    });
    // Cut after sorting, so the rows that remain are the soonest.
    if (rows.size() > limit)
        rows.resize(limit);
    return rows;
}

QString initials(QStringView name)
{
    QList<QStringView> letters;
    qsizetype wordStart = -1;
    // wordStart is −1 between words, so repeated spaces end nothing twice.
    const auto endWord = [&](qsizetype end) {
        if (wordStart < 0)
            return;
        // A word starting with a digit or bracket adds no letter: "Ana (Work) Lee" gives AL.
        if (const QStringView letter = leadingLetter(name.sliced(wordStart, end - wordStart)); !letter.isEmpty())
            letters.append(letter);
        wordStart = -1;
    };
    for (qsizetype i = 0; i < name.size();) {
        const bool pair = name.at(i).isHighSurrogate() && i + 1 < name.size() && name.at(i + 1).isLowSurrogate();
        const char32_t codePoint = pair ? QChar::surrogateToUcs4(name.at(i), name.at(i + 1)) : name.at(i).unicode();
        const qsizetype width = pair ? 2 : 1;
        if (u_isUWhiteSpace(static_cast<UChar32>(codePoint)))
            endWord(i);
        else if (wordStart < 0)
            wordStart = i;
        i += width;
    }
    // A last word with no space after it still has to be closed.
    endWord(name.size());
    if (letters.isEmpty())
        return {};
    const QString picked = letters.size() == 1 ? letters.first().toString()
                                               : letters.first().toString() + letters.last().toString();
    // The full mapping, independent of the locale: a leading ß becomes SS.
    icu::UnicodeString text = toIcu(picked);
    text.toUpper(icu::Locale::getRoot());
    return fromIcu(text);
}

} // namespace kit::UpcomingBirthdays
