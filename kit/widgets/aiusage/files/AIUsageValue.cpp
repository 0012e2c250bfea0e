/*
 * Turns raw timestamp bytes and untyped JSON values into seconds, dates and numbers, giving
 * nothing for text that does not fit. `timestamp` tries a fixed-position reader first and hands
 * what that refuses to the stricter `isoDate`; `date` tries text as a number before it tries it as
 * a date. Both timestamp readers share the digit helpers and `daysFromCivil`, which does the
 * calendar arithmetic in plain integers. Nothing is remembered between calls.
 */
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include "kit/foundation/AsciiCharacters.h"

#include <QDate>
#include <QString>

#include <charconv>
#include <cmath>
#include <limits>

namespace kit::AIUsageValue {

namespace {

// 128 bits, so the day arithmetic cannot overflow on any 64-bit input.
__extension__ using Wide = __int128;

// One unit of bytes or of a text; a byte above ASCII is no digit either way.
char16_t unitAt(const char *bytes, qint64 at)
{
    // Going through unsigned char stops a byte of 0x80 or more from being sign-extended where char
    // is signed: 0xC3 becomes 0x00C3, not 0xFFC3.
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[at]));
}

char16_t unitAt(QStringView text, qint64 at)
{
    return text[at].unicode();
}

// The decimal number in `digits` characters at `at`, or -1 when one of them is no digit.
template <typename Text>
int digitsAt(Text text, qint64 at, int digits)
{
    // The caller must know that `at + digits` lies within the text, as nothing is checked here.
    // Digits alone never give a negative value, which leaves -1 free to mean failure.
    int value = 0;
    for (qint64 i = at; i < at + digits; ++i) {
        const char16_t c = unitAt(text, i);
        if (!isAsciiDigit(c))
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The fraction in [from, to), each digit a tenth of the one before; false when a byte there
// is no digit.
template <typename Text>
bool fractionAt(Text text, qint64 from, qint64 to, double &fraction)
{
    // ".125" adds up as 1 * 0.1 + 2 * 0.01 + 5 * 0.001. An empty range succeeds with 0.
    double scale = 0.1;
    fraction = 0;
    for (qint64 i = from; i < to; ++i) {
        const char16_t c = unitAt(text, i);
        if (!isAsciiDigit(c))
            return false;
        fraction += (c - u'0') * scale;
        scale /= 10.0;
    }
    return true;
}

qint64 floorDivide(Wide value, qint64 by)
{
    // C++ division drops towards zero, so -1 / 400 is 0 with remainder -1; stepping down to -1
    // puts years before 0 in the era below.
    Wide quotient = value / by;
    if (value % by != 0 && ((value < 0) != (by < 0)))
        --quotient;
    return static_cast<qint64>(quotient);
}

std::optional<double> wholeNumber(QStringView text)
{
    // Whitespace and signs other than one leading '+' or '-' make no number, as in the C parser.
    if (text.isEmpty() || text.size() > 400)
        return std::nullopt;
    QByteArray latin = text.toLatin1();
    const char *start = latin.constData();
    const char *end = start + latin.size();
    // `from_chars` takes a leading '-' but no '+', so the plus is skipped by hand. Without the
    // check after it, "+-5" would read as -5.
    if (*start == '+') {
        ++start;
        if (start == end || *start == '+' || *start == '-')
            return std::nullopt;
    }
    double value = 0;
    const auto [stop, error] = std::from_chars(start, end, value);
    // `from_chars` stops at the first character that does not fit, so "12abc" is refused here, and
    // "2024-05-06T07:08:09Z" stops after 2024, leaving it for the date reader.
    if (stop != end)
        return std::nullopt;
    // A number beyond the double's range reads as an infinity, as the C parser gives it.
    if (error == std::errc::result_out_of_range)
        return *start == '-' ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (error != std::errc())
        return std::nullopt;
    return value;
}

} // namespace

// Counts years from March, so a leap day falls at the year's end and needs no special case. For
// 1970-01-01, `y` is 1969, `era` 4, `yoe` 369, `doy` 306 and `doe` 135080; 4 * 146097 + 135080 -
// 719468 is 0.
qint64 daysFromCivil(qint64 year, qint64 month, qint64 day)
{
    // The result saturates at 64 bits.
    const Wide y = static_cast<Wide>(year) - (month <= 2 ? 1 : 0);
    const qint64 era = floorDivide(y, 400);
    const Wide yoe = y - static_cast<Wide>(era) * 400;
    // March becomes 0 and February 11. A month below -9 leaves a negative remainder, which the
    // next step lifts into range.
    Wide shifted = (static_cast<Wide>(month) + 9) % 12;
    if (shifted < 0)
        shifted += 12;
    // Five months from March hold 153 days, and the rounding spreads them as 31, 30, 31, 30, 31:
    // April gives 155 / 5 = 31 days before it, May 308 / 5 = 61.
    const Wide doy = (153 * shifted + 2) / 5 + day - 1;
    const Wide doe = 365 * yoe + yoe / 4 - yoe / 100 + doy;
    const Wide days = static_cast<Wide>(era) * 146097 + doe - 719468;
    if (days > std::numeric_limits<qint64>::max())
        return std::numeric_limits<qint64>::max();
    if (days < std::numeric_limits<qint64>::min())
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(days);
}

std::optional<double> timestamp(const char *bytes, qint64 count)
{
    if (!bytes || count <= 0)
        return std::nullopt;
    const auto fast = [bytes, count]() -> std::optional<double> {
        // The length test must come first, since the others index up to byte 16.
        if (count < 20 || bytes[4] != '-' || bytes[7] != '-' || bytes[10] != 'T' || bytes[13] != ':' || bytes[16] != ':'
            || bytes[count - 1] != 'Z')
            return std::nullopt;
        const int year = digitsAt(bytes, 0, 4), month = digitsAt(bytes, 5, 2), day = digitsAt(bytes, 8, 2);
        const int hour = digitsAt(bytes, 11, 2), minute = digitsAt(bytes, 14, 2), second = digitsAt(bytes, 17, 2);
        if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
            return std::nullopt;
        double fraction = 0;
        if (bytes[19] != '.') {
            if (count != 20)
                return std::nullopt;
        } else if (count < 22) {
            // "…09.Z": a point with no digits reads as no fraction.
            if (count != 21)
                return std::nullopt;
        } else if (!fractionAt(bytes, 20, count - 1, fraction)) {
            return std::nullopt;
        }
        // Lenient on purpose of the format: 2023-02-30 passes and `daysFromCivil` counts it on to
        // 2 March, and a second of 60 becomes the first second of the next minute.
        if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
            return std::nullopt;
        const qint64 seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
        return static_cast<double>(seconds) + fraction;
    };
    if (const std::optional<double> seconds = fast())
        return seconds;
    // Timestamps are short; a long run of bytes is no date worth decoding.
    if (count > 64)
        return std::nullopt;
    // Reached by forms with an offset such as "+02:00", and by anything the fast reader refused,
    // which is then judged by the stricter rules.
    const std::optional<Date> date = isoDate(QString::fromUtf8(bytes, static_cast<qsizetype>(count)));
    if (!date)
        return std::nullopt;
    return date->unixSeconds();
}

std::optional<Date> isoDate(QStringView text)
{
    // YYYY-MM-DDTHH:MM:SS, an optional fraction, then Z or ±HH:MM.
    const qint64 size = text.size();
    // Twenty characters is the shortest form, without fraction and ending in 'Z'; checking it
    // first makes the fixed indexes below valid.
    if (size < 20 || size > 64 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':')
        return std::nullopt;
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2), minute = digitsAt(text, 14, 2), second = digitsAt(text, 17, 2);
    if (year < 0 || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    // QDate knows the month lengths and leap years, so 30 February is refused. It also has no year
    // 0.
    if (month < 1 || day < 1 || !QDate(year, month, day).isValid())
        return std::nullopt;
    qint64 zoneAt = 19;
    double fraction = 0;
    if (text[19] == u'.') {
        zoneAt = 20;
        while (zoneAt < size && isAsciiDigit(text[zoneAt].unicode()))
            ++zoneAt;
        // `zoneAt` still at 20 means a point with no digits, which is refused here though the fast
        // reader in `timestamp` accepts it.
        if (zoneAt == 20 || !fractionAt(text, 20, zoneAt, fraction))
            return std::nullopt;
    }
    int offset = 0;
    const qint64 zoneSize = size - zoneAt;
    // The digits may run to the end of the text, leaving a zone size of 0; testing the size before
    // the character keeps the index in range.
    if (zoneSize == 1 && text[zoneAt] == u'Z') {
        offset = 0;
    } else if (zoneSize == 6 && (text[zoneAt] == u'+' || text[zoneAt] == u'-') && text[zoneAt + 3] == u':') {
        const int hours = digitsAt(text, zoneAt + 1, 2), minutes = digitsAt(text, zoneAt + 4, 2);
        if (hours < 0 || hours > 23 || minutes < 0 || minutes > 59)
            return std::nullopt;
        offset = (hours * 3600 + minutes * 60) * (text[zoneAt] == u'-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Local time is ahead of UTC by the offset, so it is subtracted: 09:00:00+02:00 has an offset
    // of 7200 and gives 07:00:00 UTC.
    const qint64 seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return Date::fromUnixSeconds(static_cast<double>(seconds) + fraction);
}

std::optional<Date> date(const QJsonValue &value)
{
    std::optional<double> seconds;
    if (value.isDouble()) {
        seconds = value.toDouble();
    } else if (value.isString()) {
        const QString text = value.toString();
        seconds = wholeNumber(text);
        if (!seconds)
            return isoDate(text);
    }
    // Catches JSON values that are neither number nor text, and texts such as "1e999" that read as
    // an infinity.
    if (!seconds || !std::isfinite(*seconds))
        return std::nullopt;
    return Date::fromUnixSeconds(*seconds);
}

std::optional<double> number(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return wholeNumber(value.toString());
    return std::nullopt;
}

} // namespace kit::AIUsageValue
