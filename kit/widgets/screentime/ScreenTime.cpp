/*
 * Answers screen-time requests from a short-lived cache or from blocking reads on two worker
 * queues. A summary request looks in the cache on the caller's thread; if that misses,
 * loadSummaries runs on the summary queue, looks again, probes access, reads and stores the
 * result. Raw records and stream counts check access first and are not cached. One mutex guards
 * the cached summaries and the cached access state, and it is held for lookups and stores but not
 * while probing or reading.
 */
#include "kit/widgets/screentime/ScreenTime.h"

#include "kit/widgets/screentime/MacScreenTimeDatabase.h"
#include "kit/widgets/screentime/MacScreenTimeSummary.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kit {

namespace {

// Fresh for `lifetime` seconds after `since`, and never when the clock now reads earlier.
bool isFresh(Date since, Date now, double lifetime)
{
    // The comparison is strict, so an entry exactly `lifetime` seconds old is already stale.
    return !(now < since) && now.secondsSince(since) < lifetime;
}

} // namespace

ScreenTime::ScreenTime(QString databasePath, Clock &clock, std::optional<QString> ownIdentifier, QTimeZone zone,
                       QObject *parent)
    : QObject(parent),
      m_path(std::move(databasePath)),
      m_clock(clock),
      m_excluded(MacScreenTime::excludedBundleIDs(ownIdentifier)),
      m_zone(std::move(zone))
{
}

ScreenTime::~ScreenTime() = default;

template <typename T>
void ScreenTime::deliver(QObject *context, Answer<T> answer, std::optional<T> value)
{
    // An answer known at once still comes later, never during the call: posted to this object,
    // which lives on the answering thread, and the context is checked there. Called on the
    // context's thread; the workers' answers come through Worker::ask.
    QMetaObject::invokeMethod(
        this,
        [guard = QPointer<QObject>(context), answer = std::move(answer), value = std::move(value)]() mutable {
            // The context may be destroyed while the call is queued; the QPointer is then null and
            // the answer is dropped.
            if (guard)
                answer(std::move(value));
        },
        Qt::QueuedConnection);
}

MacScreenTimeAccess ScreenTime::access()
{
    const Date now = m_clock.now();
    {
        const std::lock_guard lock(m_cacheLock);
        if (m_access && isFresh(m_access->checkedAt, now, accessLifetime))
            return m_access->value;
    }
    // Probed on the caller's thread with the lock released, so a slow open doesn't hold up other
    // users of the cache. Two threads may both probe here, and the later store stands. The age
    // counts from before the probe.
    const MacScreenTimeAccess probed = MacScreenTime::probeAccess(m_path);
    const std::lock_guard lock(m_cacheLock);
    m_access = CachedAccess{probed, now};
    return probed;
}

std::optional<MacScreenTimeDay> ScreenTime::cachedSummary(Date day, Date at) const
{
    const std::lock_guard lock(m_cacheLock);
    // The key is the exact start of the day, so callers pass a value from startOfDay or dayAfter;
    // another moment of the same day finds nothing.
    const auto found = m_summaries.constFind(day.secondsSinceReference);
    if (found == m_summaries.cend() || !isFresh(found->readAt, at, summaryLifetime))
        return std::nullopt;
    return found->summary;
}

void ScreenTime::summary(Date moment, QObject *context, Answer<MacScreenTimeDay> answer)
{
    // startOfDay would hand such a moment back unchanged, and it names no day to look up or load.
    if (!std::isfinite(moment.secondsSinceReference)) {
        deliver(context, std::move(answer), std::optional<MacScreenTimeDay>());
        return;
    }
    const Date day = MacScreenTime::startOfDay(moment, m_zone);
    if (std::optional<MacScreenTimeDay> cached = cachedSummary(day, m_clock.now())) {
        deliver(context, std::move(answer), std::move(cached));
        return;
    }
    m_summaryQueue.ask(
        context,
        [this, day] {
            const std::optional<QList<MacScreenTimeDay>> loaded = loadSummaries({day});
            std::optional<MacScreenTimeDay> first;
            // An empty list and a failed load both become an answer of nothing.
            if (loaded && !loaded->isEmpty())
                first = loaded->first();
            return first;
        },
        std::move(answer));
}

void ScreenTime::today(QObject *context, Answer<MacScreenTimeDay> answer)
{
    summary(m_clock.now(), context, std::move(answer));
}

QList<Date> ScreenTime::recentDayStarts(int count) const
{
    // A count of 0 gives today alone and 100 gives 28 days. For 3, k runs 2, 1, 0: the day before
    // yesterday, yesterday, today.
    const int days = std::clamp(count, 1, 28);
    const Date today = MacScreenTime::startOfDay(m_clock.now(), m_zone);
    QList<Date> starts;
    for (int k = days - 1; k >= 0; --k)
        starts.append(MacScreenTime::dayAfter(today, -k, m_zone));
    return starts;
}

void ScreenTime::recentDays(int count, QObject *context, Answer<QList<MacScreenTimeDay>> answer)
{
    const QList<Date> days = recentDayStarts(count);
    const Date now = m_clock.now();
    QList<MacScreenTimeDay> cached;
    for (const Date day : days) {
        if (std::optional<MacScreenTimeDay> summary = cachedSummary(day, now))
            cached.append(std::move(*summary));
    }
    // All or nothing: with six of seven days fresh, all seven are loaded again, in one read, so
    // that the days in an answer share one reading time.
    if (cached.size() == days.size()) {
        deliver(context, std::move(answer), std::optional(std::move(cached)));
        return;
    }
    m_summaryQueue.ask(context, [this, days] { return loadSummaries(days); }, std::move(answer));
}

void ScreenTime::clearCache()
{
    const std::lock_guard lock(m_cacheLock);
    m_summaries.clear();
    m_access.reset();
}

std::optional<QList<MacScreenTimeDay>> ScreenTime::loadSummaries(const QList<Date> &days)
{
    // This one moment serves as the freshness check, the end of today's range and the time stamped
    // on the stored entries.
    const Date now = m_clock.now();
    QList<MacScreenTimeDay> cached;
    for (const Date day : days) {
        if (std::optional<MacScreenTimeDay> summary = cachedSummary(day, now))
            cached.append(std::move(*summary));
    }
    // The queue is serial, so a request that waited behind another may find its days stored by now
    // and need no second read.
    if (cached.size() == days.size())
        return cached;

    // Probes afresh instead of calling access(), whose answer may be up to 5 s old, and stores the
    // result so that access() reports what this load met.
    const MacScreenTimeAccess probed = MacScreenTime::probeAccess(m_path);
    {
        const std::lock_guard lock(m_cacheLock);
        m_access = CachedAccess{probed, now};
    }
    if (probed != MacScreenTimeAccess::granted)
        return std::nullopt;
    std::optional<QList<MacScreenTimeDay>> computed = MacScreenTime::summaries(m_path, days, now, m_zone, m_excluded);
    // A failed read stores nothing, so the next request tries again.
    if (!computed)
        return std::nullopt;
    const std::lock_guard lock(m_cacheLock);
    for (const MacScreenTimeDay &summary : std::as_const(*computed)) {
        // Entries that have turned stale go at the next store.
        m_summaries.removeIf([&](const auto &entry) { return !isFresh(entry.value().readAt, now, summaryLifetime); });
        // Stamped with the time taken before the read, so a slow read shortens an entry's life
        // instead of making old data look new.
        m_summaries.insert(summary.day.secondsSinceReference, CachedDay{summary, now});
    }
    return computed;
}

void ScreenTime::records(Date from, Date to, QObject *context, Answer<QList<MacScreenTimeRecord>> answer)
{
    if (access() != MacScreenTimeAccess::granted) {
        deliver(context, std::move(answer), std::optional<QList<MacScreenTimeRecord>>());
        return;
    }
    // The clock is read when the work runs, not when it is queued. This queue is separate from the
    // summaries', so a long read of raw rows doesn't delay them.
    m_recordsQueue.ask(
        context, [this, from, to] { return MacScreenTime::readRecords(m_path, from, to, m_clock.now()); },
        std::move(answer));
}

void ScreenTime::streamCounts(QObject *context, Answer<QList<MacKnowledgeStream>> answer)
{
    if (access() != MacScreenTimeAccess::granted) {
        deliver(context, std::move(answer), std::optional<QList<MacKnowledgeStream>>());
        return;
    }
    m_recordsQueue.ask(context, [this] { return MacScreenTime::readStreamCounts(m_path); }, std::move(answer));
}

} // namespace kit
