#pragma once

#include "kit/concurrency/Worker.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Date.h"
#include "kit/widgets/screentime/MacScreenTimeDay.h"
#include "kit/widgets/screentime/MacScreenTimeRecord.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <mutex>
#include <optional>

namespace kit {

// The screen-time reader a host makes once: it answers widgets' requests for day summaries,
// raw records and the stream census without blocking them. Database work runs on two serial
// queues of its own; answers arrive once, on the thread this object lives on, and only while
// the context object given with the request still exists. Day summaries are kept for 30 s
// and the access state for 5 s. Days and hours are those of the zone given here.
class ScreenTime final : public QObject {
    Q_OBJECT
public:
    static constexpr double summaryLifetime = 30;
    static constexpr double accessLifetime = 5;

    template <typename T>
    using Answer = std::function<void(std::optional<T>)>;

    // `ownIdentifier` is the running application's, whose use is no screen time.
    ScreenTime(QString databasePath, Clock &clock, std::optional<QString> ownIdentifier, QTimeZone zone,
               QObject *parent = nullptr);
    ~ScreenTime() override;

    // The access state, probed at most once every 5 s (again when the clock went back).
    MacScreenTimeAccess access();

    // The summary of the day holding `moment`; nothing when access is not granted or the
    // database cannot be read.
    void summary(Date moment, QObject *context, Answer<MacScreenTimeDay> answer);
    void today(QObject *context, Answer<MacScreenTimeDay> answer);
    // The last `count` days (1 to 28), oldest first, today last.
    void recentDays(int count, QObject *context, Answer<QList<MacScreenTimeDay>> answer);
    void clearCache();

    // The application-use records of a window, unclipped, and the database's stream census.
    void records(Date from, Date to, QObject *context, Answer<QList<MacScreenTimeRecord>> answer);
    void streamCounts(QObject *context, Answer<QList<MacKnowledgeStream>> answer);

    // The blocking loader behind the summaries, run on the summary queue.
    std::optional<QList<MacScreenTimeDay>> loadSummaries(const QList<Date> &days);
    // A day's summary while it is fresh at `at`.
    std::optional<MacScreenTimeDay> cachedSummary(Date day, Date at) const;

    const QSet<QString> &excluded() const { return m_excluded; }

private:
    struct CachedDay {
        MacScreenTimeDay summary;
        Date readAt;
    };
    struct CachedAccess {
        MacScreenTimeAccess value = MacScreenTimeAccess::unavailable;
        Date checkedAt;
    };

    QList<Date> recentDayStarts(int count) const;
    template <typename T>
    void deliver(QObject *context, Answer<T> answer, std::optional<T> value);

    const QString m_path;
    Clock &m_clock;
    const QSet<QString> m_excluded;
    const QTimeZone m_zone;

    mutable std::mutex m_cacheLock;
    QHash<double, CachedDay> m_summaries; // by the day's start
    std::optional<CachedAccess> m_access;

    // Last, so they finish their work before anything above goes.
    Worker m_summaryQueue{QStringLiteral("app.orlanthe.kit.screen-time"), Worker::finish};
    Worker m_recordsQueue{QStringLiteral("app.orlanthe.kit.screen-time.records"), Worker::finish};
};

} // namespace kit
