#pragma once

#include "kit/foundation/EnumNames.h"

#include <QHashFunctions>
#include <QString>

namespace kit {

// What a process's use is counted for: an application, a helper bundle, a framework, a plain
// program, or the system.
struct TopAppsOwner {
    enum class Kind { app, bundle, framework, program, system };

    Kind kind = Kind::system;
    // The application's path, the framework's or program's name, or "System".
    QString identity = QStringLiteral("System");

    // The kind's name, a colon and the identity: "app:/usr/bin/foo".
    QString key() const;
    static TopAppsOwner system() { return {}; }

    friend bool operator==(const TopAppsOwner &, const TopAppsOwner &) = default;
};

size_t qHash(const TopAppsOwner &owner, size_t seed = 0);

template <>
struct EnumNames<TopAppsOwner::Kind> {
    static constexpr std::array<std::string_view, 5> names{"app", "bundle", "framework", "program", "system"};
};

} // namespace kit
