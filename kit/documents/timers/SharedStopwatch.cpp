/*
 * Keeps a stopwatch as banked seconds plus an optional start of the current run, and derives
 * elapsed time, laps, display text and the next refresh moment from these. Toggling moves the
 * current run into the banked time, so pausing and resuming lose nothing. Lap marks are running
 * totals, and lengths are worked out from them when asked for. Reading from JSON repairs flawed
 * fields and filters the marks, so that later arithmetic works on finite, non-falling numbers.
 */
#include "kit/documents/timers/SharedStopwatch.h"

#include "kit/foundation/UuidText.h"

#include <QJsonArray>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The run in progress at `at`; a clock set back, or a start that lies ahead, counts as
// nothing rather than taking time off what was banked.
double runTime(const SharedStopwatch &stopwatch, Date at)
{
    if (!stopwatch.startedAt)
        return 0;
    return std::max(0.0, at.secondsSince(*stopwatch.startedAt));
}

QString decimalPoint(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    return point.isEmpty() ? u"."_s : point;
}

} // namespace

double SharedStopwatch::elapsed(Date at) const
{
    return banked + runTime(*this, at);
}

double SharedStopwatch::currentLap(Date at) const
{
    // With marks 4 and 9 and 11 seconds elapsed, the current lap is 2 seconds.
    const double lap = elapsed(at) - (laps.empty() ? 0.0 : laps.back());
    return lap > 0 ? lap : 0;
}

void SharedStopwatch::toggle(Date at)
{
    if (startedAt) {
        // The run must be banked before startedAt is cleared, because runTime reads it and gives 0
        // without it.
        banked += runTime(*this, at);
        startedAt.reset();
    } else {
        startedAt = at;
    }
}

void SharedStopwatch::lap(Date at)
{
    if (startedAt)
        laps.push_back(elapsed(at));
}

void SharedStopwatch::reset()
{
    if (startedAt)
        return;
    banked = 0;
    laps.clear();
}

QList<SharedStopwatch::Lap> SharedStopwatch::numberedLaps() const
{
    QList<Lap> numbered;
    numbered.reserve(static_cast<qsizetype>(laps.size()));
    double previous = 0;
    for (std::size_t i = 0; i < laps.size(); ++i) {
        // Each length is the mark less the one before it, and the first is measured from 0.
        numbered.append(Lap{.number = static_cast<qsizetype>(i) + 1, .length = laps[i] - previous});
        previous = laps[i];
    }
    return numbered;
}

std::optional<std::pair<qsizetype, qsizetype>> SharedStopwatch::fastestAndSlowestLap() const
{
    const QList<Lap> numbered = numberedLaps();
    if (numbered.size() < 2)
        return std::nullopt;
    // These point into `numbered`, which must not change until the numbers are read out below.
    const Lap *fastest = &numbered.front();
    const Lap *slowest = &numbered.front();
    for (const Lap &lap : numbered) {
        // Strict comparisons keep the lower number among equal lengths.
        if (lap.length < fastest->length)
            fastest = &lap;
        if (lap.length > slowest->length)
            slowest = &lap;
    }
    // Equal extremes mean that all laps are equally long, so there is no fastest or slowest to
    // name.
    if (fastest->length == slowest->length)
        return std::nullopt;
    return std::pair{fastest->number, slowest->number};
}

std::optional<Date> SharedStopwatch::nextTick(double step) const
{
    if (!startedAt || !std::isfinite(step) || step <= 0)
        return std::nullopt;
    // With 2.3 seconds banked and a step of 1, the next multiple is 3, so the tick falls 0.7 +
    // 0.005 seconds after the start. It is counted from the start of the run and not from the
    // present, so the result stays the same throughout a run.
    const double steps = std::ceil(banked / step);
    const Date tick = startedAt->adding(steps * step - banked + 0.005);
    if (!std::isfinite(tick.secondsSinceReference))
        return std::nullopt;
    return tick;
}

QString SharedStopwatch::timeText(double seconds, Precision precision, const QLocale &locale)
{
    // NaN fails the comparison and becomes 0, just as a negative time does.
    const double shown = seconds > 0 ? seconds * 100 : 0;
    // Past 2^63 hundredths (some 2,900 million years) the count has no integer; such a time
    // reads as nothing rather than as a wrapped-around number.
    if (!(shown < 0x1p63))
        return u"0:00"_s;
    // The cast cuts off rather than rounds, so 59.999 seconds shows as 0:59.99 and a minute is not
    // shown before it is reached.
    const auto hundredths = static_cast<qint64>(shown);
    const qint64 whole = hundredths / 100;
    // 360000 hundredths are one hour. From there on the hundredths are left out, whatever the
    // precision.
    if (hundredths >= 360000)
        return QString::asprintf("%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    QString text = QString::asprintf("%lld:%02lld", hundredths / 6000, whole % 60);
    if (precision == Precision::hundredths)
        text += decimalPoint(locale) + QString::asprintf("%02lld", hundredths % 100);
    return text;
}

QStringList SharedStopwatch::timeTemplates(Precision precision, const QLocale &locale)
{
    QString below = u"00:00"_s;
    if (precision == Precision::hundredths)
        below += decimalPoint(locale) + u"00"_s;
    return {below, u"0:00:00"_s};
}

std::vector<double> SharedStopwatch::filteredLaps(const std::vector<double> &marks)
{
    std::vector<double> kept;
    double last = 0;
    for (const double mark : marks) {
        // A mark that is no finite number could only come from a broken writer; it is
        // dropped like a falling one so the lap lengths stay numbers.
        if (!std::isfinite(mark) || mark < last)
            continue;
        kept.push_back(mark);
        last = mark;
    }
    return kept;
}

std::optional<SharedStopwatch> SharedStopwatch::fromJson(const QJsonValue &element)
{
    const QJsonObject object = element.toObject();
    const std::optional<QUuid> id = uuidFromText(object.value("id"_L1).toString());
    if (!element.isObject() || !id)
        return std::nullopt;
    SharedStopwatch stopwatch{.id = *id, .startedAt = std::nullopt, .banked = 0, .laps = {},
                              .ownerWidget = uuidFromText(object.value("ownerWidget"_L1).toString())};
    const QJsonValue startedAt = object.value("startedAt"_L1);
    if (startedAt.isDouble() && std::isfinite(startedAt.toDouble()))
        stopwatch.startedAt = Date{startedAt.toDouble()};
    const double banked = object.value("banked"_L1).toDouble(0);
    stopwatch.banked = std::isfinite(banked) && banked > 0 ? banked : 0;
    const QJsonArray marks = object.value("laps"_L1).toArray();
    std::vector<double> read;
    read.reserve(static_cast<std::size_t>(marks.size()));
    for (const QJsonValue &mark : marks) {
        // A mark that is no number makes the whole list unreadable: the stopwatch is returned
        // without laps, but with its times.
        if (!mark.isDouble())
            return stopwatch;
        read.push_back(mark.toDouble());
    }
    stopwatch.laps = filteredLaps(read);
    return stopwatch;
}

QJsonObject SharedStopwatch::toJson() const
{
    QJsonArray marks;
    for (const double mark : laps)
        marks.append(mark);
    QJsonObject object{{"id"_L1, uuidText(id)}, {"banked"_L1, banked}, {"laps"_L1, marks}};
    // A missing key stands for an empty optional, and fromJson reads a stopwatch without
    // "startedAt" as paused.
    if (startedAt)
        object.insert("startedAt"_L1, startedAt->toJson());
    if (ownerWidget)
        object.insert("ownerWidget"_L1, uuidText(*ownerWidget));
    return object;
}

} // namespace kit
