#pragma once

#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace vavi {

// The programming or data language of a code copy. The declaration order matters: it is the
// order in which the guess scores the languages, and so it breaks ties between equal scores.
// Guesses are kept in memory only, never stored.
enum class VaviCodeLanguage {
    swift,
    python,
    javascript,
    typescript,
    json,
    html,
    css,
    shell,
    sql,
    go,
    rust,
    java,
    kotlin,
    c,
    cpp,
    csharp,
    ruby,
    php,
    yaml,
};

// The language a copy's text is most likely written in, or nothing when no rule matches
// strongly enough. Only the first 8000 characters are scored; the whole text is read only
// by the JSON test, and only when it is at most 200,000 bytes in UTF-8.
std::optional<VaviCodeLanguage> guessCodeLanguage(QStringView text);

} // namespace vavi

// The raw values are the case names; the titles are the short names shown beside code copies
// ("Swift", "C++", "TypeScript").
template <>
struct kit::EnumNames<vavi::VaviCodeLanguage> {
    static constexpr std::array<std::string_view, 19> names{
        "swift", "python", "javascript", "typescript", "json",   "html", "css",
        "shell", "sql",    "go",         "rust",       "java",   "kotlin", "c",
        "cpp",   "csharp", "ruby",       "php",        "yaml"};
    static constexpr std::array<std::string_view, 19> titles{
        "Swift", "Python", "JavaScript", "TypeScript", "JSON",   "HTML", "CSS",
        "Shell", "SQL",    "Go",         "Rust",       "Java",   "Kotlin", "C",
        "C++",   "C#",     "Ruby",       "PHP",        "YAML"};
};
