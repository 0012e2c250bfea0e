#include "core/analysis/text/TextDetails.h"

#include "core/analysis/text/CharacterLimit.h"
#include "core/analysis/text/TextPatterns.h"
#include "kit/foundation/TextSpaces.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

constexpr auto unicodeProperties = QRegularExpression::UseUnicodePropertiesOption;

// Phone numbers have between this many digits (an extension or a short local number is not one).
constexpr qsizetype minPhoneDigits = 7;
constexpr qsizetype maxPhoneDigits = 15;

bool matchesEmail(QStringView text)
{
    static const QRegularExpression pattern(u"^[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}$"_s,
                                            unicodeProperties | QRegularExpression::CaseInsensitiveOption);
    return pattern.match(text).hasMatch();
}

bool matchesNumber(QStringView text)
{
    static const QRegularExpression pattern(u"^-?[\\d,]*\\.?\\d+$"_s, unicodeProperties);
    return pattern.match(text).hasMatch();
}

bool matchesPhone(QStringView text)
{
    static const QRegularExpression pattern(u"^\\+?[\\d\\s().-]+$"_s, unicodeProperties);
    return pattern.match(text).hasMatch();
}

} // namespace

QList<VaviDetail> TextDetails::details(QStringView text)
{
    const QStringView trimmed = kit::trimmedWhiteSpaceAndNewlines(text);
    if (exceedsCharacters(trimmed, maxCharacters))
        return {};

    QList<VaviDetail> found;
    if (matchesEmail(trimmed))
        found.append(VaviDetail::email);
    if (isOneTimeCode(trimmed))
        found.append(VaviDetail::oneTimeCode);
    else if (matchesNumber(trimmed))
        found.append(VaviDetail::number);

    // Counting first keeps the phone pattern off texts that cannot be one. A one-time code is
    // never also a phone number, even when it has seven or eight digits.
    const qsizetype digits = countNumberCharacters(trimmed);
    if (digits >= minPhoneDigits && digits <= maxPhoneDigits && !found.contains(VaviDetail::oneTimeCode)
        && matchesPhone(trimmed))
        found.append(VaviDetail::phone);
    return found;
}

} // namespace vavi
