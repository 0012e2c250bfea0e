#pragma once

namespace kit {

// Letters and digits of ASCII alone, for syntaxes whose names and numbers are ASCII whatever
// the text around them (addresses, code, dates in a fixed format); QChar's classes would let
// in the letters and digits of every script.
constexpr bool isAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

constexpr bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

} // namespace kit
