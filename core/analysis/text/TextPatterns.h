#pragma once

#include <QStringView>

namespace vavi {

// Tests the recognisers of details and of secrets share.

// Four to eight digits and nothing else: the shape of a one-time code. Digits of every script
// count, as they do everywhere the recognisers look for digits.
bool isOneTimeCode(QStringView text);

// How many characters are numbers by their Unicode properties (decimal digits, letter numbers
// such as Roman numerals, and other numbers such as fractions).
qsizetype countNumberCharacters(QStringView text);

} // namespace vavi
