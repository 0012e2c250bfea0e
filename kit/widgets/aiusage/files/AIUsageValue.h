#pragma once

#include "kit/foundation/Date.h"

#include <QJsonValue>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace kit {

// Reading the values the AI tools' files hold: timestamps straight from bytes, and untyped
// JSON values as dates and numbers.
namespace AIUsageValue {

// Seconds since 1970 of an ISO 8601 timestamp. The usual "YYYY-MM-DDTHH:MM:SS[.fff]Z" is read
// straight from the bytes, with the day checked only against 31 and a second of 60 allowed, as
// the tools write them; any other form goes through `isoDate`.
std::optional<double> timestamp(const char *bytes, qint64 count);

// An internet date-time ("2024-05-06T07:08:09Z", "…09.125+02:00"): a fraction of any length is
// optional, the zone is required, and the day and time must exist (no second 60). A text
// without a zone names no instant and gives nothing.
std::optional<Date> isoDate(QStringView text);

// Days from 1970-01-01 in the proleptic Gregorian calendar. A day past its month's end counts
// on into the next month; results beyond 64 bits saturate.
qint64 daysFromCivil(qint64 year, qint64 month, qint64 day);

// A number is seconds since 1970, as is a text that is a whole decimal number; any other text
// is read by `isoDate`. Anything else, and a number that is not finite, gives nothing.
std::optional<Date> date(const QJsonValue &value);
// A number, or a text that is a whole decimal number (sign, point and exponent allowed).
std::optional<double> number(const QJsonValue &value);

} // namespace AIUsageValue

} // namespace kit
