#pragma once

#include <QByteArrayView>

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>

namespace kit {

// A number of a /proc or /sys field, the whole field and nothing else (a newline around it is
// trimmed); nothing for an empty field, other text, or a value out of range.
template <typename Number>
std::optional<Number> procNumber(QByteArrayView text)
{
    text = text.trimmed();
    Number value{};
    const char *end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (text.isEmpty() || error != std::errc() || rest != end)
        return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value))
            return std::nullopt;
    }
    return value;
}

} // namespace kit
