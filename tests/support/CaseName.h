#pragma once

#include "kit/foundation/EnumNames.h"

#include <gtest/gtest.h>

#include <QString>

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

// Names the cases of a parametrised suite after their rows, so a case reads
// "Cases/PanelListHint.Shows/stacking" and keeps that name from run to run: it can be rerun by
// name and a failure says which row it was. Pass `testenv::caseName` as the last argument of
// INSTANTIATE_TEST_SUITE_P.
//
// A row names itself through a `name` (or `what`) member; else an enumeration by its name table,
// a text or a number by its value, a row with a `PrintTo` by what that prints. A row of any other
// kind does not compile: give it a `name`.
namespace testenv {

namespace detail {

// GoogleTest allows letters, digits and underscores only; every other run of characters becomes
// one underscore.
std::string identifier(std::string_view text);

template <class T>
std::string utf8(const T &text)
{
    if constexpr (std::is_convertible_v<const T &, std::string_view>)
        return std::string(std::string_view(text));
    else
        return QString(text).toStdString();
}

template <class T>
concept Texty = std::is_convertible_v<const T &, std::string_view> || std::is_constructible_v<QString, const T &>;

template <class T>
concept Named = requires(const T &row) {
    { row.name } -> Texty;
};

// Some tables call the row's name what it tests.
template <class T>
concept NamedWhat = requires(const T &row) {
    { row.what } -> Texty;
};

template <class T>
concept Printable = requires(const T &row, std::ostream *out) { PrintTo(row, out); };

} // namespace detail

struct CaseNamer {
    template <class T>
    std::string operator()(const ::testing::TestParamInfo<T> &info) const
    {
        const T &row = info.param;
        if constexpr (detail::Named<T>) {
            return detail::identifier(detail::utf8(row.name));
        } else if constexpr (detail::NamedWhat<T>) {
            return detail::identifier(detail::utf8(row.what));
        } else if constexpr (kit::NamedEnum<T>) {
            return detail::identifier(kit::enumName(row).toStdString());
        } else if constexpr (std::is_arithmetic_v<T>) {
            return valueName(std::to_string(row), info.index);
        } else if constexpr (detail::Texty<T>) {
            return valueName(detail::utf8(row), info.index);
        } else if constexpr (detail::Printable<T>) {
            std::ostringstream shown;
            PrintTo(row, &shown);
            return valueName(shown.str(), info.index);
        } else {
            static_assert(detail::Named<T>, "give the row a `name` member to name its case");
            return {};
        }
    }

private:
    // Two rows can show the same value (or values that read the same once made a name), so a
    // name taken from the value carries its row's place too.
    static std::string valueName(const std::string &value, std::size_t index);
};

inline constexpr CaseNamer caseName{};

} // namespace testenv
