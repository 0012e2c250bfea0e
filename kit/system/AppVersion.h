#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace kit {

// A version text such as "1.4.2" or "v2.0-beta.3", parsed so that versions can be ordered.
// Missing trailing numbers count as zero: 1.2 and 1.2.0 are the same version, although each
// keeps its own text form.
struct AppVersion {
    QList<std::int64_t> numbers;
    std::optional<QString> prerelease;

    // Nothing when the text is not a version: an empty head, an empty component, or a
    // component that is not a decimal number fitting 64 bits.
    static std::optional<AppVersion> parse(QStringView text);

    std::int64_t major() const { return numbers.isEmpty() ? 0 : numbers.front(); }
    QString description() const;

    friend bool operator==(const AppVersion &a, const AppVersion &b);
    friend bool operator<(const AppVersion &a, const AppVersion &b);
    friend bool operator>(const AppVersion &a, const AppVersion &b) { return b < a; }
    friend bool operator<=(const AppVersion &a, const AppVersion &b) { return !(b < a); }
    friend bool operator>=(const AppVersion &a, const AppVersion &b) { return !(a < b); }
};

} // namespace kit
