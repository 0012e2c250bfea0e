#pragma once

#include "kit/foundation/Date.h"
#include "kit/json/Json.h"
#include "kit/widgets/focus/KeepAwakeMode.h"

#include <QJsonObject>
#include <QString>

#include <array>
#include <optional>

namespace kit {

// The value of the shared document "keepawake": the one keep-awake session the maker's
// applications agree on, or none. Each field of a stored session is read on its own, so a bad
// field takes its default and the rest still counts; only a value that is no object fails.
struct SharedKeepAwake {
    using Mode = KeepAwakeMode;

    static constexpr std::array<Mode, 2> allModes{Mode::display, Mode::system};
    static constexpr QLatin1StringView documentName{"keepawake"};
    static constexpr qint64 currentVersion = 1;
    // Boot times this far apart still name the same boot: the kernel gives its boot time in
    // whole seconds, and one read another way may differ by a little.
    static constexpr double bootTolerance = 60.0;
    // Longer sessions are cut to this many minutes (about 1,900 years), so the end stays a
    // finite date whatever the caller asks for.
    static constexpr qint64 longestMinutes = 1'000'000'000;

    // Exactly "display" or "system"; nothing for any other text.
    static std::optional<Mode> modeFromRaw(const QString &raw);
    // As stored: the text "system" is `system`, anything else (another case too) `display`.
    static Mode readMode(const QJsonValue &value);
    static QString modeText(Mode mode);

    struct Session {
        Mode mode = Mode::display;
        std::optional<qint64> minutes;
        // `startedAt` plus `minutes`; absent with `minutes`.
        std::optional<Date> until;
        // Also names the session in guarded edits.
        Date startedAt;
        // The boot the session began in, or its start when the boot time was not known.
        Date bootTime;

        // A session of `minutes` (absent: until stopped) from `startedAt`; no lower bound, so
        // 0 or fewer minutes end at or before the start.
        static Session make(std::optional<qint64> minutes, Mode mode, Date startedAt, Date bootTime);

        // Void once its end has come (an end equal to `now` counts) or when it began in another
        // boot than `boot`; with the boot unknown only the end counts.
        bool isLive(Date now, std::optional<Date> boot) const;

        // Never fails on a bad field: each takes its default.
        static json::Result<Session> fromJson(const QJsonObject &object);
        QJsonObject toJson() const;

        friend bool operator==(const Session &, const Session &) = default;
    };

    qint64 version = currentVersion;
    std::optional<Session> session;

    // The time the system last started, from the kernel's "btime", else now less the time
    // since boot; nothing when neither can be read.
    static std::optional<Date> currentBootTime(Date now);

    static json::Result<SharedKeepAwake> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const SharedKeepAwake &, const SharedKeepAwake &) = default;
};

} // namespace kit
