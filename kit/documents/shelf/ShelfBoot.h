#pragma once

#include "kit/foundation/Date.h"

#include <QString>

#include <optional>

namespace kit {

// One boot of the system: when it started, and the kernel's identity of it when known.
struct ShelfBoot {
    Date time;
    std::optional<QString> session;

    // The running boot, read under `procRoot`: the session from sys/kernel/random/boot_id,
    // the time from the "btime" line of stat, else `now` less the time since boot.
    static ShelfBoot current(Date now, const QString &procRoot = QStringLiteral("/proc"));

    friend bool operator==(const ShelfBoot &, const ShelfBoot &) = default;
};

} // namespace kit
