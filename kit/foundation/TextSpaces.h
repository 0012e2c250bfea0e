#pragma once

#include <QList>
#include <QStringView>

// The two white-space sets and the newline set that titles, counts and capture rules use.
// All three sets lie in the Basic Multilingual Plane, so they are tested per UTF-16 unit.
namespace kit {

// Unicode category Zs and the tab.
bool isWhiteSpace(char16_t c);
// Categories Zs, Zl, Zp, U+0009 to U+000D and U+0085.
bool isWhiteSpaceOrNewline(char16_t c);
// Line feed, vertical tab, form feed, carriage return, U+0085, U+2028, U+2029.
bool isNewline(char16_t c);

QStringView trimmedWhiteSpace(QStringView text);
QStringView trimmedWhiteSpaceAndNewlines(QStringView text);

enum class EmptyPieces { keep, drop };

// Splits at every newline character; a carriage return followed by a line feed is one
// newline. Pieces are views into the text.
QList<QStringView> splitLines(QStringView text, EmptyPieces empties);

} // namespace kit
