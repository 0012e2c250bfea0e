#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>

namespace kit {

// An enumeration stored by its case names. Specialise with one table in declaration order:
//
//   template <> struct EnumNames<VaviKind> {
//       static constexpr std::array<std::string_view, 7> names{"text", "richText", ...};
//       static constexpr std::array<std::string_view, 7> titles{"Text", "Rich text", ...};
//   };
//
// `titles` (UTF-8) is there only for enumerations the user sees by name; it lists the same
// cases in the same order, so a new case cannot get a name and miss its title.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::names.size(); };

template <typename E>
concept TitledEnum = NamedEnum<E> && requires { EnumNames<E>::titles.size(); };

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

// The case as the user reads it.
template <TitledEnum E>
QString enumTitle(E value)
{
    static_assert(EnumNames<E>::titles.size() == enumCount<E>(), "one title per case");
    const auto index = static_cast<std::size_t>(value);
    const std::string_view title = index < enumCount<E>() ? EnumNames<E>::titles[index] : std::string_view{};
    return QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size()));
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
