#pragma once

#include <QLatin1StringView>
#include <QStringView>

#include <array>

namespace vavi {

// Whether a copied text is program source, so it is kept as code rather than as plain text.
// It only answers yes or no; which language it is is guessed when a code copy is shown.
namespace CodeDetector {

// Line beginnings that mark a statement or a declaration, compared case-sensitively.
inline constexpr std::array<QLatin1StringView, 19> keywords{
    QLatin1StringView("func "),     QLatin1StringView("let "),      QLatin1StringView("var "),
    QLatin1StringView("const "),    QLatin1StringView("def "),      QLatin1StringView("class "),
    QLatin1StringView("import "),   QLatin1StringView("return "),   QLatin1StringView("public "),
    QLatin1StringView("private "),  QLatin1StringView("struct "),   QLatin1StringView("enum "),
    QLatin1StringView("#include"),  QLatin1StringView("function "), QLatin1StringView("package "),
    QLatin1StringView("fn "),       QLatin1StringView("interface "), QLatin1StringView("SELECT "),
    QLatin1StringView("#!/"),
};

// Only this many characters at the start of a text, and this many of its non-blank lines,
// are scored, so a huge copy costs no more than a page of one.
inline constexpr qsizetype examinedCharacters = 8000;
inline constexpr qsizetype scoredLines = 200;

// Scores each non-blank line for the marks program text shows (statement ends and braces,
// keywords, operators, tags, comments, indentation, calls) and answers yes when the total
// reaches the number of non-blank lines, and at least 4.
bool looksLikeCode(QStringView text);

// The points of one line; `lineCount` is the number of non-blank lines of the whole text.
int lineScore(QStringView line, qsizetype lineCount);

} // namespace CodeDetector

} // namespace vavi
