#pragma once

#include <QLocale>
#include <QSet>
#include <QString>
#include <QStringView>

// The rewrites of a copy's text that change characters, lines and quotes. Each always gives a
// text, possibly equal to the input or empty.
namespace vavi {

// The words title case leaves in lower case inside a phrase.
const QSet<QString> &minorWords();

// Words lower-cased, then capitalised unless they are minor words inside a phrase.
QString titleCased(QStringView text);
// Lower-cased, with the first letter of the text and after every sentence end or line break
// in upper case.
QString sentenceCased(QStringView text);
// Each line trimmed and its runs of blanks shrunk to one; blank lines at both ends removed.
QString trimmedSpaces(QStringView text);
// The non-empty lines, trimmed, joined by one blank.
QString withoutLineBreaks(QStringView text);
// Lines in ascending order, ignoring case and reading digit runs as numbers; equal lines keep
// their order.
QString sortedLines(QStringView text, const QLocale &locale);
// The first occurrence of each line, in order.
QString withoutDuplicateLines(QStringView text);
// Typographic double and single quotes and primes made straight.
QString straightenedQuotes(QStringView text);

} // namespace vavi
