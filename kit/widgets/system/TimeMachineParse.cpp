/*
 * Turns the property lists of the backup tool and of its preferences into records. The helpers at
 * the top test a value's type before converting it, because QVariant's own conversions would
 * quietly give zero or an empty text for a mismatch; a single entry of the wrong type therefore
 * usually costs only its own field. `status` and `destinations` take raw bytes and give nothing
 * when these do not parse, while `lastBackup` takes a map that is parsed already.
 */
#include "kit/widgets/system/TimeMachineParse.h"

#include "kit/widgets/system/PropertyList.h"

#include <QDateTime>
#include <QVariantList>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Booleans count as numbers, so `true` also reads as 1 in `backupNumber`.
bool isPlistNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// Any number but zero is true, so 2 and -1 are; of texts only "1" and "true" in any letter case. A
// missing key arrives as an invalid QVariant and ends as false.
bool backupFlag(const QVariant &value)
{
    if (isPlistNumber(value))
        return value.toDouble() != 0;
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        return text == u"1" || text.toLower() == u"true";
    }
    return false;
}

// A number, or a text that is one whole, read in the C locale.
std::optional<double> backupNumber(const QVariant &value)
{
    if (isPlistNumber(value))
        return value.toDouble();
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    const QByteArray text = value.toString().toLatin1();
    double number = 0;
    const char *end = text.constData() + text.size();
    // `from_chars` skips no leading blanks and takes no plus sign, so " 5" and "+5" fail. It stops
    // at the first character that does not fit, hence the test of `rest`: "12 MB" would otherwise
    // read as 12.
    const auto [rest, error] = std::from_chars(text.constData(), end, number);
    if (text.isEmpty() || error != std::errc() || rest != end)
        return std::nullopt;
    return number;
}

// A value out of range is dropped, not clamped: 0.42 passes, 42 and -1 give nothing. NaN fails
// both comparisons and is dropped too.
std::optional<double> backupFraction(const QVariant &value)
{
    const std::optional<double> number = backupNumber(value);
    if (number && *number >= 0 && *number <= 1)
        return number;
    return std::nullopt;
}

// A byte count: a number within the signed 64-bit range, its fraction dropped; anything not
// finite or beyond the range is no count at all.
std::optional<qint64> backupByteCount(const QVariant &value)
{
    const std::optional<double> number = backupNumber(value);
    // 2^63 is exactly representable; every double below it truncates into range.
    constexpr double bound = 9223372036854775808.0;
    // Converting a double outside the range to an integer is undefined behaviour, so the test has
    // to come before the cast. The upper bound is excluded because 2^63 itself does not fit,
    // whereas -2^63 does.
    if (!number || !std::isfinite(*number) || *number >= bound || *number < -bound)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(*number));
}

std::optional<QString> backupText(const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

// The list under `key` when every item of it is a dictionary.
std::optional<QVariantList> dictionaries(const QVariantMap &map, const QString &key)
{
    const QVariant value = map.value(key);
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QVariantList items = value.toList();
    // One item of another type refuses the whole list; it is not skipped.
    for (const QVariant &item : items)
        if (item.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
    return items;
}

} // namespace

std::optional<TimeMachineStatus> TimeMachineParse::status(QByteArrayView bytes)
{
    const std::optional<QVariantMap> top = PropertyList::parse(bytes);
    if (!top)
        return std::nullopt;
    // A missing or mistyped entry becomes an empty map, so the lookups in it below find nothing
    // and leave their fields empty.
    const QVariant progressEntry = top->value(u"Progress"_s);
    const QVariantMap progress =
        progressEntry.typeId() == QMetaType::QVariantMap ? progressEntry.toMap() : QVariantMap{};

    TimeMachineStatus status;
    status.running = backupFlag(top->value(u"Running"_s));
    status.phase = backupText(top->value(u"BackupPhase"_s));
    // The share is read only while a backup runs. The nested entry wins, and the one at the top
    // steps in when that is absent or out of range: -1 inside and 0.3 at the top give 0.3.
    if (status.running) {
        status.progress = backupFraction(progress.value(u"Percent"_s));
        if (!status.progress)
            status.progress = backupFraction(top->value(u"Percent"_s));
    }
    status.bytesCopied = backupByteCount(progress.value(u"bytes"_s));
    status.bytesTotal = backupByteCount(progress.value(u"totalBytes"_s));
    if (const std::optional<double> remaining = backupNumber(progress.value(u"TimeRemaining"_s)); remaining && *remaining > 0)
        status.timeRemaining = remaining;
    status.destinationID = backupText(top->value(u"DestinationID"_s));
    return status;
}

std::optional<QList<TimeMachineDestination>> TimeMachineParse::destinations(QByteArrayView bytes)
{
    const std::optional<QVariantMap> top = PropertyList::parse(bytes);
    if (!top)
        return std::nullopt;
    QList<TimeMachineDestination> found;
    // A missing or refused list counts as an empty one, so the caller gets an empty result, which
    // `TimeMachineReading::situation` can take for "not set up".
    for (const QVariant &item : dictionaries(*top, u"Destinations"_s).value_or(QVariantList{})) {
        const QVariantMap entry = item.toMap();
        found.append({.id = backupText(entry.value(u"ID"_s)),
                      .name = backupText(entry.value(u"Name"_s)),
                      .kind = backupText(entry.value(u"Kind"_s)),
                      .isLast = backupFlag(entry.value(u"LastDestination"_s))});
    }
    return found;
}

std::optional<Date> TimeMachineParse::lastBackup(const QVariantMap &preferences)
{
    std::optional<Date> latest;
    for (const QVariant &item : dictionaries(preferences, u"Destinations"_s).value_or(QVariantList{})) {
        const QVariant snapshots = item.toMap().value(u"SnapshotDates"_s);
        // A destination without a usable list is passed over, and the others still count.
        if (snapshots.typeId() != QMetaType::QVariantList)
            continue;
        const QVariantList dates = snapshots.toList();
        // Only a list of dates counts.
        if (!std::ranges::all_of(dates, [](const QVariant &date) { return date.typeId() == QMetaType::QDateTime; }))
            continue;
        for (const QVariant &date : dates) {
            const Date each = Date::fromDateTime(date.toDateTime());
            // The order of the dates is not relied on; each is compared with the newest so far
            // across all destinations.
            if (!latest || each > *latest)
                latest = each;
        }
    }
    return latest;
}

} // namespace kit
