/*
 * Turns instants into day keys and keys back into the instant their day begins. Going out, string
 * asks day for the calendar day and formats its three numbers. Coming back, date collects the
 * numbers in the text, compose makes a day of them and startOfDay finds its first instant in the
 * zone. No state is kept, and failure travels back as an empty optional, which string alone turns
 * into zeros.
 */
#include "kit/documents/common/DayStamp.h"

#include <QDateTime>
#include <QList>

#include <cmath>
#include <limits>

namespace kit {

namespace {

// About 300,000 years either side of 1970: far beyond any real date, well inside what a
// 64-bit count of milliseconds and Qt's calendar hold.
constexpr double placeableSeconds = 1e13;

// A whole decimal number: an optional "+" and the digits 0 to 9 only, within 64 bits.
std::optional<qint64> wholeNumber(QStringView piece)
{
    if (piece.startsWith(u'+'))
        piece = piece.mid(1);
    if (piece.isEmpty())
        return std::nullopt;
    qint64 number = 0;
    for (const QChar c : piece) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tested before the multiplication, since signed overflow is undefined: 922337203685477580
        // may still take a final 7, but not an 8.
        if (number > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        number = number * 10 + digit;
    }
    return number;
}

} // namespace

QTimeZone DayStamp::systemZone()
{
    return QTimeZone::systemTimeZone();
}

QString DayStamp::string(Date date, const QTimeZone &zone)
{
    int year = 0;
    int month = 0;
    int dayOfMonth = 0;
    if (const std::optional<QDate> found = day(date, zone)) {
        // Years before year 1 are written as their number before Christ: no era is written.
        year = found->year() < 0 ? -found->year() : found->year();
        month = found->month();
        dayOfMonth = found->day();
    }
    return QString::asprintf("%04d-%02d-%02d", year, month, dayOfMonth);
}

std::optional<Date> DayStamp::date(QStringView text, const QTimeZone &zone)
{
    QList<qint64> numbers;
    for (const QStringView piece : text.split(u'-', Qt::SkipEmptyParts)) {
        // A number past 64 bits is passed over like a word, so "x-2023-04-05" still reads as 5
        // April 2023, while a fourth number refuses the text.
        if (const std::optional<qint64> number = wholeNumber(piece))
            numbers.append(*number);
        if (numbers.size() > 3)
            return std::nullopt;
    }
    // Day 31 passes for every month here; compose does the carrying.
    if (numbers.size() != 3 || numbers[1] < 1 || numbers[1] > 12 || numbers[2] < 1 || numbers[2] > 31)
        return std::nullopt;
    const std::optional<QDate> composed = compose(numbers[0], static_cast<int>(numbers[1]), static_cast<int>(numbers[2]));
    if (!composed)
        return std::nullopt;
    return startOfDay(*composed, zone);
}

std::optional<QDate> DayStamp::day(Date date, const QTimeZone &zone)
{
    const double seconds = date.unixSeconds();
    // Must precede the cast below, which is undefined for NaN or a value beyond 64 bits.
    if (!std::isfinite(seconds) || std::abs(seconds) > placeableSeconds)
        return std::nullopt;
    // Floor, not truncation: half a millisecond before 1970 must become -1, still 31 December 1969
    // in UTC, and not 0.
    const auto ms = static_cast<qint64>(std::floor(seconds * 1000.0));
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(ms, zone.isValid() ? zone : QTimeZone::utc());
    if (!moment.isValid())
        return std::nullopt;
    return moment.date();
}

std::optional<Date> DayStamp::startOfDay(QDate day, const QTimeZone &zone)
{
    if (!day.isValid())
        return std::nullopt;
    // Where a clock change skips midnight, Qt gives the first moment that day has.
    const QDateTime start = day.startOfDay(zone.isValid() ? zone : QTimeZone::utc());
    if (!start.isValid())
        return std::nullopt;
    const Date result = Date::fromUnixSeconds(static_cast<double>(start.toMSecsSinceEpoch()) / 1000.0);
    if (std::abs(result.unixSeconds()) > placeableSeconds)
        return std::nullopt;
    return result;
}

std::optional<QDate> DayStamp::compose(qint64 year, int month, int day)
{
    // Qt counts no year 0: the year before 1 is -1.
    constexpr qint64 limit = 300000;
    if (year > limit || month < 1 || month > 12)
        return std::nullopt;
    const int qtYear = year == 0 ? -1 : static_cast<int>(year);
    const QDate first(qtYear, month, 1);
    if (!first.isValid())
        return std::nullopt;
    // Counting on from the first carries the surplus: 2023-04-31 is 1 April plus 30 days, 1 May.
    return first.addDays(day - 1);
}

} // namespace kit
