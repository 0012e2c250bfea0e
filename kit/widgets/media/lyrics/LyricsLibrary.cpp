/*
 * Answers a lookup from the cache, by joining one already running for the same key, or by starting
 * a new one. The end of a lookup keeps any content and then answers all its waiters. The cache and
 * the list of keys change together, since eviction finds the oldest key in that list.
 */
#include "kit/widgets/media/lyrics/LyricsLibrary.h"

namespace kit::PellmarLyrics {

Library::Library(Scheduler &scheduler, const QString &userAgent, const QUrl &base, QObject *parent)
    : QObject(parent), m_session(scheduler, base, userAgent)
{
}

Library::~Library() = default;

void Library::lyrics(const Track &track, QObject *context, std::function<void(const Answer &)> done)
{
    const QString key = track.cacheKey();
    if (const auto found = m_cache.constFind(key); found != m_cache.cend()) {
        QMetaObject::invokeMethod(
            context, [content = *found, done = std::move(done)] { done(Answer(content)); }, Qt::QueuedConnection);
        return;
    }
    // Read before the append, because operator[] creates the entry and the key would then always
    // be found.
    const bool running = m_inFlight.contains(key);
    m_inFlight[key].append({context, std::move(done)});
    if (running)
        return;
    // The lookup answers to the library, not to the caller, so that a caller who leaves does
    // not end it.
    LRCLIB::lyrics(m_session, track, this, [this, key](LRCLIB::Found answer) { finish(key, answer); });
}

void Library::finish(const QString &key, const Answer &answer)
{
    if (answer)
        store(key, *answer);
    // Taken out before any callback runs, so one that asks for the same track again cannot grow
    // the list being walked.
    const QList<Waiter> waiters = m_inFlight.take(key);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(answer);
    }
}

std::optional<Content> Library::cached(const Track &track) const
{
    const auto found = m_cache.constFind(track.cacheKey());
    if (found == m_cache.cend())
        return std::nullopt;
    return *found;
}

void Library::clear()
{
    m_cache.clear();
    m_order.clear();
}

void Library::store(const QString &key, const Content &content)
{
    if (!m_cache.contains(key))
        m_order.append(key);
    m_cache.insert(key, content);
    while (m_order.size() > limit)
        m_cache.remove(m_order.takeFirst());
}

} // namespace kit::PellmarLyrics
