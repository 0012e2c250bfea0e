/*
 * Works on the list of timers as a plain value: it looks timers up, starts, finishes and sweeps
 * them, orders them for display, and converts the list to and from JSON. The moment comes in as an
 * argument, which lets timeline replay finishDue and hourSweep on copies at future times, led from
 * one step to the next by nextChange. Stored order carries meaning: new free timers go to the end,
 * merge writes oldest first, and widgetTimer searches from the back.
 */
#include "kit/documents/timers/SharedTimers.h"

#include "kit/documents/common/LenientList.h"
#include "kit/foundation/UuidText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A missing end counts as later than any real date.
double endOrDistantFuture(const SharedTimer &timer)
{
    return timer.endDate ? timer.endDate->secondsSinceReference : std::numeric_limits<double>::infinity();
}

} // namespace

std::optional<SharedTimer> SharedTimers::timer(const QUuid &id) const
{
    const auto found = std::find_if(timers.begin(), timers.end(), [&id](const SharedTimer &timer) { return timer.id == id; });
    if (found == timers.end())
        return std::nullopt;
    return *found;
}

std::optional<SharedTimer> SharedTimers::widgetTimer(const QUuid &ownerWidget) const
{
    const auto found = std::find_if(timers.rbegin(), timers.rend(),
                                    [&ownerWidget](const SharedTimer &timer) { return timer.ownerWidget == ownerWidget; });
    if (found == timers.rend())
        return std::nullopt;
    return *found;
}

bool SharedTimers::modifyTimer(const QUuid &id, const std::function<bool(SharedTimer &)> &change)
{
    const auto found = std::find_if(timers.begin(), timers.end(), [&id](const SharedTimer &timer) { return timer.id == id; });
    // The change works on the stored timer itself, so edits it makes stay even when it returns
    // false. It must not add or remove timers, because the iterator points into the list.
    return found != timers.end() && change(*found);
}

void SharedTimers::remove(const QUuid &id)
{
    timers.removeIf([&id](const SharedTimer &timer) { return timer.id == id; });
}

QList<QUuid> SharedTimers::finishDue(Date now, const std::optional<QString> &ringer, const std::optional<QSet<QUuid>> &ids)
{
    QList<QUuid> finished;
    for (SharedTimer &timer : timers) {
        if (ids && !ids->contains(timer.id))
            continue;
        if (timer.finishIfDue(now, ringer))
            finished.append(timer.id);
    }
    return finished;
}

QString SharedTimers::ringerIdentity(const BundleInfo &bundle)
{
    if (bundle.identifier)
        return *bundle.identifier;
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

bool SharedTimers::displayOrder(const SharedTimer &a, const SharedTimer &b)
{
    if (a.displayRank() != b.displayRank())
        return a.displayRank() < b.displayRank();
    // Equal rank means equal phase here, so looking at one of the two is enough. Finished timers
    // thus come longest ended first, and running ones soonest due first.
    if (a.phase != SharedTimer::Phase::paused) {
        const double endA = endOrDistantFuture(a);
        const double endB = endOrDistantFuture(b);
        if (endA != endB)
            return endA < endB;
    } else if (a.createdAt != b.createdAt) {
        return a.createdAt > b.createdAt;
    }
    return uuidText(a.id) < uuidText(b.id);
}

bool SharedTimers::newestFirst(const SharedTimer &a, const SharedTimer &b)
{
    if (a.createdAt != b.createdAt)
        return a.createdAt > b.createdAt;
    // Descending, the opposite of displayOrder: merge reverses its sorted list, so timers created
    // at the same moment end up stored by ascending id text.
    return uuidText(a.id) > uuidText(b.id);
}

QList<SharedTimer> SharedTimers::sortedForDisplay(QList<SharedTimer> list)
{
    sortForDisplay(list);
    return list;
}

void SharedTimers::sortForDisplay(QList<SharedTimer> &list)
{
    std::stable_sort(list.begin(), list.end(), &SharedTimers::displayOrder);
}

QList<SharedTimer> SharedTimers::visibleTimers(Date now) const
{
    QList<SharedTimer> visible;
    std::copy_if(timers.begin(), timers.end(), std::back_inserter(visible),
                 [now](const SharedTimer &timer) { return !timer.isExpired(now); });
    return visible;
}

std::optional<SharedTimer> SharedTimers::timerToShow(const std::optional<QUuid> &preferring, Date now) const
{
    QList<SharedTimer> visible = visibleTimers(now);
    if (preferring) {
        const auto found = std::find_if(visible.begin(), visible.end(),
                                        [&preferring](const SharedTimer &timer) { return timer.id == *preferring; });
        if (found != visible.end())
            return *found;
    }
    if (visible.isEmpty())
        return std::nullopt;
    return *std::min_element(visible.begin(), visible.end(), &SharedTimers::displayOrder);
}

QList<SharedTimer> SharedTimers::topTimers(Date now, qsizetype limit) const
{
    if (limit <= 0)
        return {};
    QList<SharedTimer> top = sortedForDisplay(visibleTimers(now));
    if (top.size() > limit)
        top.resize(limit);
    return top;
}

QList<SharedTimer> SharedTimers::freeTimers() const
{
    QList<SharedTimer> free;
    std::copy_if(timers.begin(), timers.end(), std::back_inserter(free),
                 [](const SharedTimer &timer) { return !timer.ownerWidget; });
    return free;
}

bool SharedTimers::canStartFreeTimer() const
{
    return freeTimers().size() < freeTimerLimit;
}

std::optional<SharedTimer> SharedTimers::startFreeTimer(double duration, const std::optional<QString> &label,
                                                        const std::optional<QUuid> &replacing, Date now,
                                                        double maximum, const QUuid &newID)
{
    // Checked before rounding, because raising the length to at least 1 would otherwise turn 0 or
    // -5 into a one-second timer.
    if (!std::isfinite(duration) || duration <= 0)
        return std::nullopt;
    // An id that is unknown or belongs to a widget's timer is no replacement: nothing is removed
    // and the limit applies as usual.
    const bool replaces = replacing && std::any_of(timers.begin(), timers.end(), [&replacing](const SharedTimer &timer) {
                              return !timer.ownerWidget && timer.id == *replacing;
                          });
    if (!replaces && !canStartFreeTimer())
        return std::nullopt;
    // std::round takes halves away from zero: 2.5 s is a 3-second timer.
    const double length = std::min(std::max(std::round(duration), 1.0), maximum);
    // The maximum is applied last and so beats the lower bound of 1; a maximum of 0 leaves a
    // length that make refuses. Building the new timer before removing the old one keeps the list
    // unchanged in that case.
    std::optional<SharedTimer> started = SharedTimer::make(label, length, now, std::nullopt, newID);
    if (!started)
        return std::nullopt;
    if (replaces)
        remove(*replacing);
    timers.append(*started);
    return started;
}

bool SharedTimers::hourSweep(Date now)
{
    return timers.removeIf([now](const SharedTimer &timer) { return !timer.ownerWidget && timer.isExpired(now); }) > 0;
}

std::optional<Date> SharedTimers::nextChange(Date after) const
{
    std::optional<Date> earliest;
    for (const SharedTimer &timer : timers) {
        if (!timer.endDate || timer.phase == SharedTimer::Phase::paused)
            continue;
        // Stays empty for a finished widget timer, which hourSweep would not remove. A free timer
        // that ended at 1000 is due for its sweep at 4601, and a moment already passed is moved up
        // to `after`.
        std::optional<Date> candidate;
        if (timer.phase == SharedTimer::Phase::running)
            candidate = std::max(after, *timer.endDate);
        else if (!timer.ownerWidget)
            candidate = std::max(after, timer.endDate->adding(sweepDelay));
        if (candidate && (!earliest || *candidate < *earliest))
            earliest = candidate;
    }
    return earliest;
}

QList<SharedTimers::TimelineEntry> SharedTimers::timeline(Date from, Date until, qint64 limit) const
{
    // What the document looks like at `at` once the timers due there have rung and the
    // stale ones are gone; the empty ringer says no application rang them.
    const auto settledAt = [](SharedTimers state, Date at) {
        state.finishDue(at, QString(), std::nullopt);
        state.hourSweep(at);
        return state;
    };
    // With one free timer running until 100 and a start at 0, the entries fall at 0, at 100 when
    // it finishes, and at 3701 when it is swept. Each state grows out of the one before, so
    // finished timers carry over.
    QList<TimelineEntry> entries{{from, settledAt(*this, from)}};
    while (limit >= 2 && entries.size() < limit) {
        const std::optional<Date> next = entries.back().second.nextChange(entries.back().first);
        if (!next || *next > until)
            break;
        SharedTimers state = settledAt(entries.back().second, *next);
        // Passed moments are clamped to `after`, so a state that settling cannot alter would offer
        // the same moment again and fill the list up to the limit.
        if (state == entries.back().second)
            break;
        entries.append({*next, std::move(state)});
    }
    return entries;
}

void SharedTimers::legacyImport(App app, const Source &older)
{
    const QString key = enumName(app);
    if (imported.contains(key))
        return;
    // Runs even for an empty list, and merge then still reorders the stored timers and drops
    // surplus ones of a widget.
    merge(older ? older() : QList<SharedTimer>{});
    imported.append(key);
}

void SharedTimers::merge(const QList<SharedTimer> &older)
{
    QSet<QUuid> ids;
    for (const SharedTimer &timer : std::as_const(timers))
        ids.insert(timer.id);
    QList<SharedTimer> all = timers;
    for (const SharedTimer &timer : older) {
        if (ids.contains(timer.id))
            continue;
        // Adding accepted ids here also catches repeats within `older`; a stored timer wins over
        // an older one with its id.
        ids.insert(timer.id);
        all.append(timer);
    }
    // With the newest in front, the first timer met for a widget is the one to keep: of two
    // created at 10 and 20, the one from 20 stays. Free timers have no owner and are not thinned
    // out.
    std::stable_sort(all.begin(), all.end(), &SharedTimers::newestFirst);
    QSet<QUuid> owners;
    QList<SharedTimer> kept;
    kept.reserve(all.size());
    for (SharedTimer &timer : all) {
        if (timer.ownerWidget) {
            if (owners.contains(*timer.ownerWidget))
                continue;
            owners.insert(*timer.ownerWidget);
        }
        kept.append(std::move(timer));
    }
    std::reverse(kept.begin(), kept.end());
    timers = std::move(kept);
}

json::Result<SharedTimers> SharedTimers::fromJson(const QJsonObject &object)
{
    QList<SharedTimer> read = LenientList::read(object.value("timers"_L1), &SharedTimer::fromJson);
    read.removeIf([](const SharedTimer &timer) { return !timer.isValid(); });
    // A missing or unreadable version counts as the current one; a readable number is kept as it
    // is, even a higher one, and toJson writes it back.
    return SharedTimers{
        .version = json::Codec<qint64>::read(object.value("version"_L1)).value_or(currentVersion),
        .timers = std::move(read),
        .imported = LenientList::texts(object.value("imported"_L1)),
    };
}

QJsonObject SharedTimers::toJson() const
{
    QJsonArray array;
    for (const SharedTimer &timer : timers)
        array.append(timer.toJson());
    return QJsonObject{{"version"_L1, version}, {"timers"_L1, array}, {"imported"_L1, QJsonArray::fromStringList(imported)}};
}

} // namespace kit
