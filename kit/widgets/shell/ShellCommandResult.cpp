/*
 * Builds the record of a run, words its duration for display, and converts the record to and from
 * JSON. `durationText` rounds the span from `duration` to milliseconds, then picks one of two ICU
 * paths: decimal seconds for short runs, whole units for longer ones. Both paths fall back to
 * plain digits and "s" when setting up ICU fails. `fromJson` and `toJson` name the same seven
 * keys, so a change to one needs the other.
 */
#include "kit/widgets/shell/ShellCommandResult.h"

#include "kit/foundation/IcuText.h"
#include "kit/widgets/shell/ShellCommandOutput.h"

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>
#include <unicode/numfmt.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Below this span a run's duration shows in seconds with a decimal.
constexpr double shortFormBelow = 10;

// Halves go to the even neighbour, as the duration's formatter rounds.
qint64 durationRoundEven(double value)
{
    // Under the default floating-point rounding mode 2.5 gives 2 and 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(value));
}

// A failure while formatting gives an empty string; the callers' digit fallback covers only the
// set-up before this call.
QString formatDurationMeasures(const icu::MeasureFormat &format, const icu::Measure *measures, int32_t count)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString text;
    icu::FieldPosition position;
    format.formatMeasures(measures, count, text, position, status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

QString durationSecondsText(double seconds, const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale where = icuLocale(locale);
    icu::NumberFormat *number = icu::NumberFormat::createInstance(where, status);
    if (U_FAILURE(status) || number == nullptr)
        return QString::number(seconds, 'f', 1) + u's';
    // Minimum and maximum are both one, so 3 seconds keeps its zero as "3.0", and 0.25 rounds to
    // the even 0.2.
    number->setMinimumFractionDigits(1);
    number->setMaximumFractionDigits(1);
    number->setRoundingMode(icu::NumberFormat::kRoundHalfEven);
    const icu::MeasureFormat format(where, UMEASFMT_WIDTH_NARROW, number, status); // adopts the number format
    // ICU calls do nothing once `status` holds a failure, so the single check below covers the
    // formatter, the unit and the measure.
    icu::Measure measure(seconds, icu::MeasureUnit::createSecond(status), status);
    if (U_FAILURE(status))
        return QString::number(seconds, 'f', 1) + u's';
    return formatDurationMeasures(format, &measure, 1);
}

// At most two units, the smallest shown rounded; units of value zero left out.
QString durationUnitsText(double seconds, const QLocale &locale)
{
    qint64 hours = 0, minutes = 0, rest = 0;
    if (seconds >= 3600) {
        // Rounding to whole minutes comes before the split, so the minutes can't show as 60: 7,199
        // seconds are 119.98 minutes, rounded to 120, which gives 2 hours and 0 minutes.
        const qint64 allMinutes = durationRoundEven(seconds / 60);
        hours = allMinutes / 60;
        minutes = allMinutes % 60;
    } else {
        const qint64 allSeconds = durationRoundEven(seconds);
        // A span just under an hour can round up to it: 3,599.6 becomes 3,600 and shows as 1 hour,
        // not 60 minutes.
        if (allSeconds >= 3600) {
            hours = allSeconds / 3600;
        } else {
            // 125.4 seconds round to 125, giving 2 minutes and 5 seconds.
            minutes = allSeconds / 60;
            rest = allSeconds % 60;
        }
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::MeasureFormat format(icuLocale(locale), UMEASFMT_WIDTH_NARROW, status);
    std::vector<icu::Measure> shown;
    const auto add = [&](qint64 value, icu::MeasureUnit *(*unit)(UErrorCode &)) {
        // Zero seconds are kept only when no larger unit was added, so the list is never empty.
        // This relies on seconds being added last; 120 seconds leave just the 2 minutes.
        if (value != 0 || (unit == &icu::MeasureUnit::createSecond && shown.empty()))
            shown.emplace_back(icu::Formattable(static_cast<double>(value)), unit(status), status);
    };
    add(hours, &icu::MeasureUnit::createHour);
    add(minutes, &icu::MeasureUnit::createMinute);
    add(rest, &icu::MeasureUnit::createSecond);
    if (U_FAILURE(status))
        return QString::number(durationRoundEven(seconds)) + u's';
    return formatDurationMeasures(format, shown.data(), static_cast<int32_t>(shown.size()));
}

} // namespace

ShellCommandResult ShellCommandResult::make(Outcome outcome, std::optional<qint32> exitCode, Date started, Date ended,
                                            QString output, bool outputTrimmed, std::optional<QString> lastLine)
{
    // Must run before `output` is moved into the result below, as it reads that text. A given line
    // is taken as it is, even when empty.
    QString line = lastLine ? std::move(*lastLine) : ShellCommandOutput::lastLine(output, lastLineLimit);
    return ShellCommandResult{.outcome = outcome,
                              .exitCode = exitCode,
                              .started = started,
                              .ended = ended,
                              .output = std::move(output),
                              .outputTrimmed = outputTrimmed,
                              .lastLine = std::move(line)};
}

double ShellCommandResult::duration() const
{
    // NaN needs its own test, because `span < 0` is false for it.
    const double span = ended.secondsSince(started);
    return std::isnan(span) || span < 0 ? 0 : span;
}

QString ShellCommandResult::durationText(const QLocale &locale) const
{
    // Whole milliseconds drop the tiny error of subtracting two times, so halves are real halves:
    // 3.2500001 becomes 3.25 and shows as 3.2 rather than 3.3.
    const double milliseconds = std::round(duration() * 1000);
    const double seconds = milliseconds / 1000;
    // The form follows the span itself, so 9.96 seconds keeps its decimal although it rounds
    // to ten.
    if (!(ended.secondsSince(started) >= shortFormBelow))
        return durationSecondsText(seconds, locale);
    return durationUnitsText(seconds, locale);
}

json::Result<ShellCommandResult> ShellCommandResult::fromJson(const QJsonObject &object)
{
    json::ObjectReader in(object);
    ShellCommandResult result;
    result.outcome = in.required<Outcome>(u"outcome");
    // Read as 64 bits so that the range is checked before narrowing; 2,147,483,648 is refused
    // instead of wrapping to a negative code.
    if (const std::optional<qint64> code = in.optional<qint64>(u"exitCode")) {
        if (*code < std::numeric_limits<qint32>::min() || *code > std::numeric_limits<qint32>::max())
            return std::unexpected(json::badValue(u"exit code out of range"_s).within(u"exitCode"_s));
        result.exitCode = static_cast<qint32>(*code);
    }
    result.started = in.required<Date>(u"started");
    result.ended = in.required<Date>(u"ended");
    result.output = in.required<QString>(u"output");
    result.outputTrimmed = in.required<bool>(u"outputTrimmed");
    result.lastLine = in.required<QString>(u"lastLine");
    // The reads above yield plain values, so a missing or mistyped key comes out as an error only
    // here; `result` must not be used before.
    return in.finish(std::move(result));
}

QJsonObject ShellCommandResult::toJson() const
{
    json::ObjectWriter out;
    // The exit code is widened to the 64-bit type that `fromJson` reads.
    out.required("outcome"_L1, outcome)
        .optional("exitCode"_L1, exitCode ? std::optional<qint64>(*exitCode) : std::nullopt)
        .required("started"_L1, started)
        .required("ended"_L1, ended)
        .required("output"_L1, output)
        .required("outputTrimmed"_L1, outputTrimmed)
        .required("lastLine"_L1, lastLine);
    return out.take();
}

} // namespace kit
