#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace kit {

// An enumeration stored by its case names. Specialise with one table in declaration order:
//
//   template <> struct EnumNames<VaviKind> {
//       static constexpr std::array<std::string_view, 7> names{"text", "richText", ...};
//   };
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names.size(); };

template <NamedEnum E>
constexpr std::size_t enumCount()
{
    return EnumNames<E>::names.size();
}

template <NamedEnum E>
QString enumName(E value)
{
    const auto index = static_cast<std::size_t>(value);
    const std::string_view name = index < enumCount<E>() ? EnumNames<E>::names[index] : std::string_view{};
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// The case with exactly this name (case-sensitive), or nothing.
template <NamedEnum E>
std::optional<E> enumFromName(QStringView name)
{
    for (std::size_t i = 0; i < enumCount<E>(); ++i) {
        const std::string_view candidate = EnumNames<E>::names[i];
        if (name == QLatin1StringView(candidate.data(), static_cast<qsizetype>(candidate.size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Every case, in declaration order.
template <NamedEnum E>
constexpr std::array<E, enumCount<E>()> allCases()
{
    std::array<E, enumCount<E>()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

} // namespace kit
