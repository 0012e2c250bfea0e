#pragma once

#include "kit/widgets/media/lyrics/LRCLIB.h"
#include "kit/widgets/media/lyrics/LyricsSession.h"
#include "kit/widgets/media/lyrics/PellmarLyrics.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace kit {

class Scheduler;

namespace PellmarLyrics {

// Finds lyrics for tracks and keeps the last 64 answers in memory, first in first out (a read
// does not keep an answer longer). Callers asking for one track while its lookup runs share that
// lookup; a caller whose context goes away only misses the answer, which is still kept. Every
// content is kept, "none" included; failures are not, so the next call asks again. The host
// makes one and shares it. UI thread only.
class Library final : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype limit = 64;

    using Answer = LRCLIB::Found;

    // The scheduler must outlive the library. `base` is the service's address; a base the
    // session does not allow makes every lookup fail as refused.
    Library(Scheduler &scheduler, const QString &userAgent, const QUrl &base = QUrl(Session::defaultBase),
            QObject *parent = nullptr);
    ~Library() override;

    // Answers once on the UI thread, unless `context` is gone first: at the next turn of the
    // event loop from the cache, else when the lookup ends.
    void lyrics(const Track &track, QObject *context, std::function<void(const Answer &)> done);
    // The kept content for the track; the order is not touched.
    std::optional<Content> cached(const Track &track) const;
    // Forgets every kept answer; lookups under way still keep theirs when they end.
    void clear();
    qsizetype count() const { return m_cache.size(); }
    qsizetype lookupsInFlight() const { return m_inFlight.size(); }

    Session &session() { return m_session; }

    // Keeps an answer as a lookup does: a new key goes last, a known key keeps its place, and
    // the oldest keys leave past the limit.
    void store(const QString &key, const Content &content);

private:
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(const Answer &)> done;
    };

    void finish(const QString &key, const Answer &answer);

    QHash<QString, Content> m_cache;
    QStringList m_order;
    QHash<QString, QList<Waiter>> m_inFlight;
    Session m_session;
};

} // namespace PellmarLyrics

} // namespace kit
