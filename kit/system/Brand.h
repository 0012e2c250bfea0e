#pragma once

#include <QString>

#include <optional>

namespace kit {

// The name and identifier prefix the maker's applications share. Each application's identifier
// is the prefix followed by one lower-case word ("app.orlanthe.vavi").
namespace Brand {

inline constexpr QLatin1StringView name{"Pellmar"};
inline constexpr QLatin1StringView family{"Pellmar"};
inline constexpr QLatin1StringView bundlePrefix{"app.orlanthe."};

QString bundleIdentifier(const QString &word);

// True when the identifier belongs to one of the maker's applications (exact, case-sensitive).
bool isFamily(const std::optional<QString> &bundleIdentifier);

} // namespace Brand

} // namespace kit
