#include "core/analysis/text/SensitiveDetector.h"

#include "core/analysis/text/CharacterLimit.h"
#include "core/analysis/text/TextPatterns.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <QChar>
#include <QList>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

constexpr auto unicode = QRegularExpression::UseUnicodePropertiesOption;

// A token prefix alone is too weak a sign on short texts ("sk-learn", "AKIA" in prose).
constexpr qsizetype minPrefixedCharacters = 16;
// Key-like runs shorter than this are ordinary words and identifiers; longer ones are data.
constexpr qsizetype minTokenCharacters = 32;
constexpr qsizetype maxTokenCharacters = 512;
constexpr qsizetype minCardDigits = 13;
constexpr qsizetype maxCardDigits = 19;

bool hasCardShape(QStringView text)
{
    static const QRegularExpression pattern(u"^[\\d -]{13,23}$"_s, unicode);
    return pattern.match(text).hasMatch();
}

// The begin line of a PEM private key (RFC 7468): "PRIVATE KEY" alone or after an algorithm or
// "ENCRYPTED", as in "-----BEGIN OPENSSH PRIVATE KEY-----".
bool containsPrivateKeyMarker(QStringView text)
{
    static const QRegularExpression pattern(u"-----BEGIN [A-Z ]*PRIVATE KEY-----"_s, unicode);
    return pattern.match(text).hasMatch();
}

bool isKeyLike(QStringView text)
{
    static const QRegularExpression pattern(u"^[A-Za-z0-9_\\-+/=.]+$"_s, unicode);
    return pattern.match(text).hasMatch();
}

bool startsWithTokenPrefix(QStringView text)
{
    return std::ranges::any_of(SensitiveDetector::tokenPrefixes,
                               [&](QLatin1StringView prefix) { return text.startsWith(prefix); });
}

// Only reached for texts of ASCII letters, digits and punctuation (the key-like pattern).
bool hasDigitAndLetter(QStringView text)
{
    const auto isDigit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    const auto isLetter = [](QChar c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); };
    return std::ranges::any_of(text, isDigit) && std::ranges::any_of(text, isLetter);
}

bool passesLuhn(const QList<int> &digits)
{
    int sum = 0;
    bool doubled = false;
    for (auto it = digits.crbegin(); it != digits.crend(); ++it) {
        int digit = *it;
        if (doubled) {
            digit *= 2;
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

} // namespace

bool SensitiveDetector::isCardNumber(QStringView text)
{
    if (!hasCardShape(text))
        return false;
    // The shape admits digits of every script; each has its value 0 to 9.
    QList<int> digits;
    for (const char32_t code : text.toUcs4()) {
        const int value = QChar::digitValue(code);
        if (value >= 0)
            digits.append(value);
    }
    if (digits.size() < minCardDigits || digits.size() > maxCardDigits)
        return false;
    return passesLuhn(digits);
}

bool SensitiveDetector::isSensitive(QStringView text)
{
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(text);
    if (trimmed.isEmpty() || exceedsCharacters(trimmed, maxCharacters))
        return false;
    // Several lines are a document, a list or a key in its usual form, not a secret to hide.
    if (trimmed.contains(u'\n'))
        return false;
    if (isCardNumber(trimmed) || isOneTimeCode(trimmed))
        return true;

    const bool hasSpace = trimmed.contains(u' ');
    const qsizetype characters = kit::graphemeCount(trimmed);
    if (!hasSpace && characters >= minPrefixedCharacters && startsWithTokenPrefix(trimmed))
        return true;
    // Keys whose line breaks were written as escapes arrive on one line.
    if (containsPrivateKeyMarker(trimmed))
        return true;
    if (hasSpace || characters < minTokenCharacters || characters > maxTokenCharacters)
        return false;
    if (!isKeyLike(trimmed) || !hasDigitAndLetter(trimmed))
        return false;
    // Paths and addresses look like tokens but are what the user means to see.
    return !(trimmed.contains(u'/') && trimmed.contains(u'.'));
}

} // namespace vavi
