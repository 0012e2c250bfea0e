/*
 * Turns the timers that two sibling applications kept in their own settings into shared timers.
 * legacyDefaults picks the settings to read, legacyTimers fetches the one stored value of the
 * application asked for, and convertLegacy parses it, handing each timer widget's run to
 * timerFromOstrelRun. Input that is missing or does not parse yields fewer timers or none, not an
 * error. The moment is passed in and decides which runs have already ended.
 */
#include "kit/documents/timers/SharedTimersImport.h"

#include "kit/documents/common/LenientList.h"
#include "kit/documents/common/OstrelWidgetRecord.h"
#include "kit/json/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

constexpr double defaultOstrelDuration = 1500;

std::optional<QJsonArray> jsonArray(const std::optional<QByteArray> &data)
{
    if (!data)
        return std::nullopt;
    const QJsonDocument document = kit::json::parseDocumentOrNull(*data);
    if (!document.isArray())
        return std::nullopt;
    return document.array();
}

std::optional<qint64> integer(const QJsonObject &object, QLatin1StringView key)
{
    const json::Result<qint64> value = json::Codec<qint64>::read(object.value(key));
    return value ? std::optional<qint64>(*value) : std::nullopt;
}

} // namespace

std::optional<UserDefaults> SharedTimersImport::legacyDefaults(SharedTimers::App app, const UserDefaults &ownDefaults,
                                                               const SharedFolder &folder)
{
    // Without a namespace `app` plays no part: both applications' timers are looked for in the
    // file behind `ownDefaults`.
    if (!folder.namespaceName)
        return UserDefaults::atPath(ownDefaults.filePath());
    const QVariant named = ownDefaults.value(app == SharedTimers::App::ostrel ? u"legacyOstrelDomain"_s
                                                                               : u"legacyCorvelDomain"_s);
    // A domain is one file name in the configuration folder, never a path.
    if (named.typeId() != QMetaType::QString || !UserDefaults::isDomainName(named.toString()))
        return std::nullopt;
    return UserDefaults(named.toString());
}

QList<SharedTimer> SharedTimersImport::legacyTimers(SharedTimers::App app, const UserDefaults &defaults, Date now)
{
    switch (app) {
    case SharedTimers::App::ostrel:
        return convertLegacy(defaults.data(QString(ostrelWidgetsKey)), std::nullopt, now);
    case SharedTimers::App::corvel:
        break;
    }
    return convertLegacy(std::nullopt, defaults.data(QString(corvelTimersKey)), now);
}

QList<SharedTimer> SharedTimersImport::convertLegacy(const std::optional<QByteArray> &widgets,
                                                     const std::optional<QByteArray> &corvel, Date now)
{
    QList<SharedTimer> older;
    // A widget whose kind is missing or no text is skipped by the reader, as no timer widget.
    if (widgets) {
        for (const OstrelWidgetRecord &widget : OstrelWidgetRecord::records(*widgets)) {
            const auto run = widget.options.constFind(u"run"_s);
            if (widget.kind != "timer"_L1 || run == widget.options.cend())
                continue;
            if (std::optional<SharedTimer> timer = timerFromOstrelRun(*run, widget.id, now))
                older.append(std::move(*timer));
        }
    }
    if (const std::optional<QJsonArray> list = jsonArray(corvel)) {
        for (const SharedTimer &timer : LenientList::read(QJsonValue(*list), &SharedTimer::fromJson)) {
            // A timer that ended 3600 seconds ago still comes along, one that ended 4000 seconds
            // ago does not, even if it is stored as running. A missing end passes here but fails
            // isValid unless the timer is paused. Widget runs above get no such age test.
            const bool recent = timer.phase == SharedTimer::Phase::paused || !timer.endDate ||
                                now.secondsSince(*timer.endDate) <= SharedTimers::finishedLinger;
            if (timer.isValid() && recent)
                older.append(timer);
        }
    }
    // Merging into an empty document drops repeated ids, keeps one timer per widget and puts the
    // oldest first.
    SharedTimers merged;
    merged.merge(older);
    return merged.timers;
}

std::optional<SharedTimer> SharedTimersImport::timerFromOstrelRun(const QString &run, const QUuid &widget, Date now)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(run.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    const qint64 duration = integer(object, "duration"_L1).value_or(static_cast<qint64>(defaultOstrelDuration));
    if (duration <= 0)
        return std::nullopt;
    // Summed as doubles: two counts near the 64-bit limit give a long run, not a wrapped one.
    const double extended = static_cast<double>(duration) + static_cast<double>(integer(object, "extra"_L1).value_or(0));
    // An `extra` of 300 turns 600 into 900; one of -700 would leave -100, so the plain duration is
    // used instead.
    double length = extended > 0 ? extended : static_cast<double>(duration);
    const QJsonValue endsAtValue = object.value("endsAt"_L1);
    const std::optional<Date> endsAt = json::Codec<Date>::read(endsAtValue).has_value()
                                           ? std::optional<Date>(Date{endsAtValue.toDouble()})
                                           : std::nullopt;
    const std::optional<qint64> pausedLeft = integer(object, "pausedLeft"_L1);
    const bool finishedFlag = object.value("finished"_L1).toBool(false);

    // The widget's id doubles as the timer's id, so merge recognises a run that is already stored.
    // `initialDuration` leaves out the extra time, and a restart therefore runs the original
    // length.
    SharedTimer timer{.id = widget,
                      .label = std::nullopt,
                      .initialDuration = static_cast<double>(duration),
                      .duration = length,
                      .phase = SharedTimer::Phase::running,
                      .endDate = std::nullopt,
                      .pausedRemaining = std::nullopt,
                      .createdAt = now,
                      .finishedAt = std::nullopt,
                      .ownerWidget = widget,
                      .ringer = std::nullopt};
    // An end time outranks `pausedLeft`, which in turn outranks the finished flag.
    if (endsAt) {
        timer.endDate = endsAt;
        // Counted back from the end: with an end at 1000 and a length of 900 the timer was created
        // at 100, which gives merge a creation date to sort by.
        timer.createdAt = endsAt->adding(-length);
        if (!(*endsAt > now)) {
            timer.phase = SharedTimer::Phase::finished;
            timer.finishedAt = endsAt;
        }
    } else if (pausedLeft && *pausedLeft > 0) {
        // Time left beyond the length raises the length: 700 left of 600 gives a 700-second timer,
        // so the remainder never exceeds the whole.
        length = std::max(length, static_cast<double>(*pausedLeft));
        timer.duration = length;
        timer.phase = SharedTimer::Phase::paused;
        timer.pausedRemaining = static_cast<double>(*pausedLeft);
    } else if (finishedFlag) {
        timer.phase = SharedTimer::Phase::finished;
        // The run holds no usable end, so the earliest date stands in: the timer counts as long
        // expired, and merge prefers a later one of the same widget.
        timer.endDate = distantPast;
        timer.createdAt = distantPast;
        timer.finishedAt = distantPast;
    } else {
        return std::nullopt;
    }
    return timer;
}

} // namespace kit
