/*
 * Holds the list of stopwatches behind the shared document and keeps reset ones out of it when
 * they are changed or imported. Lookups hand out copies, so a change reaches the list through
 * modifyStopwatch, which stores, replaces or removes the result. Widgets of the sibling
 * application are turned into stopwatches once per widget id, and their source is noted. Reading
 * and writing JSON go through the single stopwatch's own conversions.
 */
#include "kit/documents/timers/SharedStopwatches.h"

#include "kit/documents/common/LenientList.h"
#include "kit/json/Json.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// QJsonObject gives undefined for an absent key and null for a stored null; both mean that the
// field was not given.
bool isMissing(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

} // namespace

SharedStopwatch SharedStopwatches::stopwatch(const QUuid &id) const
{
    const auto found = std::find_if(stopwatches.begin(), stopwatches.end(),
                                    [&id](const SharedStopwatch &stopwatch) { return stopwatch.id == id; });
    if (found != stopwatches.end())
        return *found;
    return SharedStopwatch{.id = id, .startedAt = std::nullopt, .banked = 0, .laps = {}, .ownerWidget = std::nullopt};
}

void SharedStopwatches::modifyStopwatch(const QUuid &id, const std::function<void(SharedStopwatch &)> &change)
{
    SharedStopwatch changed = stopwatch(id);
    // The change works on a copy, and the entry is looked up afterwards, so a callback that alters
    // the list cannot leave an outdated iterator behind.
    change(changed);
    const auto found = std::find_if(stopwatches.begin(), stopwatches.end(),
                                    [&id](const SharedStopwatch &stopwatch) { return stopwatch.id == id; });
    if (found == stopwatches.end()) {
        if (!changed.isReset())
            stopwatches.append(std::move(changed));
        return;
    }
    // A stopwatch is reset when it is paused with nothing banked and no marks, so clearing a
    // paused one through this method also removes its entry.
    if (changed.isReset())
        stopwatches.erase(found);
    else
        *found = std::move(changed);
}

SharedStopwatch SharedStopwatches::shownStopwatch(const QUuid &id) const
{
    SharedStopwatch own = stopwatch(id);
    if (!own.isReset())
        return own;
    const SharedStopwatch *latestRunning = nullptr;
    const SharedStopwatch *lastPaused = nullptr;
    for (const SharedStopwatch &other : stopwatches) {
        if (other.id == id || other.isReset())
            continue;
        // Paused entries overwrite each other, so the last in list order wins whatever its times.
        // Running ones are compared by start, and the strict comparison keeps the earlier entry of
        // a tie.
        if (!other.isRunning())
            lastPaused = &other;
        else if (!latestRunning || *other.startedAt > *latestRunning->startedAt)
            latestRunning = &other;
    }
    if (latestRunning)
        return *latestRunning;
    if (lastPaused)
        return *lastPaused;
    // With nothing else to show, the caller gets the reset stopwatch under its own id, so starting
    // it acts on the right one.
    return own;
}

void SharedStopwatches::importOstrelWidgets(const QList<OstrelWidgetRecord> &widgets, const QString &source)
{
    for (const OstrelWidgetRecord &widget : widgets) {
        if (widget.kind != "stopwatch"_L1)
            continue;
        // Stopwatches appended earlier in this loop are searched too, so a widget id that occurs
        // twice is added once. An empty ownerWidget equals no id.
        const bool known = std::any_of(stopwatches.begin(), stopwatches.end(), [&widget](const SharedStopwatch &stopwatch) {
            return stopwatch.id == widget.id || stopwatch.ownerWidget == widget.id;
        });
        const auto run = widget.options.constFind(u"run"_s);
        if (known || run == widget.options.cend())
            continue;
        std::optional<SharedStopwatch> made = fromOstrelRun(*run, widget.id);
        if (made && !made->isReset())
            stopwatches.append(std::move(*made));
    }
    // The source is recorded even when none of its widgets gave a stopwatch.
    if (!imported.contains(source))
        imported.append(source);
}

// Stricter than SharedStopwatch::fromJson: a field of the wrong type, even a single mark, rejects
// the whole run instead of falling back to a default.
std::optional<SharedStopwatch> SharedStopwatches::fromOstrelRun(const QString &run, const QUuid &widget)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(run.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    // The widget's id serves both as the stopwatch's id and as its owner, which is what the import
    // checks to recognise the widget again.
    SharedStopwatch made{.id = widget, .startedAt = std::nullopt, .banked = 0, .laps = {}, .ownerWidget = widget};
    const QJsonValue startedAt = object.value("startedAt"_L1);
    if (!isMissing(startedAt)) {
        if (!startedAt.isDouble() || !std::isfinite(startedAt.toDouble()))
            return std::nullopt;
        made.startedAt = Date{startedAt.toDouble()};
    }
    const QJsonValue banked = object.value("banked"_L1);
    if (!isMissing(banked)) {
        if (!banked.isDouble())
            return std::nullopt;
        // A negative number is of the right type, so it counts as 0 and does not reject the run.
        made.banked = std::isfinite(banked.toDouble()) && banked.toDouble() > 0 ? banked.toDouble() : 0;
    }
    const QJsonValue laps = object.value("laps"_L1);
    if (!isMissing(laps)) {
        if (!laps.isArray())
            return std::nullopt;
        const QJsonArray marks = laps.toArray();
        made.laps.reserve(static_cast<std::size_t>(marks.size()));
        for (const QJsonValue &mark : marks) {
            if (!mark.isDouble())
                return std::nullopt;
            made.laps.push_back(mark.toDouble());
        }
    }
    return made;
}

json::Result<SharedStopwatches> SharedStopwatches::fromJson(const QJsonObject &object)
{
    // A version that does not read becomes the current one, so a damaged version field does not
    // cost the stopwatches.
    return SharedStopwatches{
        .version = json::Codec<qint64>::read(object.value("version"_L1)).value_or(currentVersion),
        .stopwatches = LenientList::readUnique(object.value("stopwatches"_L1), &SharedStopwatch::fromJson,
                                               [](const SharedStopwatch &stopwatch) { return stopwatch.id; }),
        .imported = LenientList::texts(object.value("imported"_L1)),
    };
}

QJsonObject SharedStopwatches::toJson() const
{
    QJsonArray array;
    for (const SharedStopwatch &stopwatch : stopwatches)
        array.append(stopwatch.toJson());
    return QJsonObject{
        {"version"_L1, version}, {"stopwatches"_L1, array}, {"imported"_L1, QJsonArray::fromStringList(imported)}};
}

} // namespace kit
