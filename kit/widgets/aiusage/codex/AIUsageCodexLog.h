#pragma once

#include "kit/foundation/Clock.h"
#include "kit/foundation/Date.h"
#include "kit/widgets/aiusage/AIUsageHome.h"
#include "kit/widgets/aiusage/AIUsageReport.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

namespace kit {

// Codex's rate limits, from the two places Codex gives them: the `token_count` events of its
// newest session log (~/.codex/sessions/<year>/<month>/<day>/*.jsonl), followed from a byte
// offset so a pass reads only what was added, and a live question to Codex itself over its
// app-server protocol. The value holds the state of following the log; the rest are the
// lookups, the query and the mapping both use. Logs are only read, never written.
//
// Not thread-safe: its owner keeps it on one queue.
struct AIUsageCodexLog {
    // Bytes read at most per update when much was added, or when a log is new to us: its tail.
    static constexpr qint64 tailSize = qint64{512} * 1024;
    // Past this much new data an update reads only the tail.
    static constexpr qint64 catchUpSize = qint64{8} * 1024 * 1024;
    // Longer lines are never decoded.
    static constexpr qint64 longestLine = 65535;
    // How long a live question may take before Codex is ended.
    static constexpr double queryTimeout = 20;

    std::optional<QString> path;
    quint64 offset = 0;
    std::optional<AIUsageReport> report;

    // Follows the newest log (or `hint`, the log that changed last) and keeps the newest
    // report with a limit found in it.
    void update(const AIUsageHome &home, const std::optional<QString> &hint);

    friend bool operator==(const AIUsageCodexLog &, const AIUsageCodexLog &) = default;

    // The mapping of Codex's rate-limit object: camelCase keys in a live answer, snake_case in
    // the log. Never fails; what is missing or malformed stays empty.
    static AIUsageReport parseLimits(const QJsonObject &limits, std::optional<Date> asOf, AIUsageSource source,
                                     bool camelCase);
    static std::optional<double> number(const QJsonObject &window, QLatin1StringView camel, QLatin1StringView snake,
                                        bool camelCase);
    // "Free", "Go", "Plus", "Pro", "Team", "Edu", "Enterprise", "Business", or none.
    static std::optional<QString> planName(const QString &planType);

    static QString sessionsFolder(const AIUsageHome &home);
    static std::optional<QString> newestSessionFile(const AIUsageHome &home);
    // Of a folder's entries not starting with ".", the greatest name.
    static std::optional<QString> newestEntry(const QString &folder);
    static bool isInstalled(const AIUsageHome &home);

    // The first executable of Codex's usual places.
    static std::optional<QString> findCodex(const AIUsageHome &home);
    // The environment for Codex: `environment` with the usual tool folders (and the newest
    // nvm Node) in front of its PATH.
    static QMap<QString, QString> childPath(const AIUsageHome &home, const QMap<QString, QString> &environment);
    // The process's own environment, as `childPath` takes it.
    static QMap<QString, QString> ownEnvironment();

    // What the live question needs besides the executable.
    struct Query {
        QString name;
        QString title;
        // The client's version; "0.1" when the build has none.
        QString version;
        const Clock *clock = nullptr;
        double timeout = queryTimeout;
    };
    // Starts Codex in app-server mode, asks for the account's rate limits and ends it: none
    // when it cannot be started, answers with an error, or says nothing in time. Blocks for up
    // to the timeout; never call it on the UI thread.
    static std::optional<AIUsageReport> askRateLimits(const QString &codex, const AIUsageHome &home, const Query &query);
    // The client version from the build's information, else "0.1".
    static QString clientVersion();
};

} // namespace kit
