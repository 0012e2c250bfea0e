/*
 * Reduces a row's text to the characters GoogleTest allows in a case name; for names taken from
 * values, valueName then shortens the result and appends the row's index.
 */
#include "tests/support/CaseName.h"

#include <cctype>

namespace testenv {

namespace {

constexpr std::size_t longestName = 48;

bool isNameCharacter(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

} // namespace

namespace detail {

std::string identifier(std::string_view text)
{
    std::string name;
    name.reserve(text.size());
    bool gap = false;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x80 && isNameCharacter(c)) {
            // A gap is written only once another kept character follows, so "+a--b!" becomes
            // "a_b".
            if (gap && !name.empty())
                name += '_';
            gap = false;
            name += c;
        } else {
            gap = true;
        }
    }
    return name;
}

} // namespace detail

std::string CaseNamer::valueName(const std::string &value, std::size_t index)
{
    std::string name = detail::identifier(value);
    // Cut before the index is added, so long values with the same beginning still get different
    // names.
    if (name.size() > longestName)
        name.resize(longestName);
    return (name.empty() ? std::string("row") : name) + '_' + std::to_string(index);
}

} // namespace testenv
