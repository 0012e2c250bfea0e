/*
 * Starts from the system's general and fixed fonts, setting the size and, for code, the weight,
 * and picks each colour from constants by appearance.
 */
#include "app/common/preview/text/PreviewTextStyle.h"

#include <QFontDatabase>

#include <array>

namespace app {

namespace {

// One token kind's colours, written as 0xRRGGBB.
struct TokenColors {
    QRgb light;
    QRgb dark;
};

// In the declaration order of VaviCodeToken::Kind.
constexpr std::array<TokenColors, kit::enumCount<vavi::VaviCodeToken::Kind>()> tokenColors{{
    {0x9B2393, 0xFC5FA3}, // keyword
    {0x0B4F79, 0x5DD8FF}, // type
    {0xC41A16, 0xFC6A5D}, // string
    {0x1C00CF, 0xD0BF69}, // number
    {0x5D6C79, 0x7F8C98}, // comment
    {0x326D74, 0x67B7A4}, // function
    {0x815F03, 0xFD8F3F}, // attribute
    {0x9B2393, 0xFC5FA3}, // tag
    {0x326D74, 0x67B7A4}, // property
}};

} // namespace

QFont PreviewTextStyle::previewTextFont()
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setPointSizeF(textPointSize);
    return font;
}

QFont PreviewTextStyle::previewCodeFont(QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(codePointSize);
    font.setWeight(weight);
    return font;
}

QColor PreviewTextStyle::textColor(Appearance appearance)
{
    // fromRgb ignores the alpha bits, so these six-digit constants come out opaque.
    return QColor::fromRgb(appearance == Appearance::dark ? 0xF5F5F7 : 0x1D1D1F);
}

QColor PreviewTextStyle::tokenColor(vavi::VaviCodeToken::Kind kind, Appearance appearance)
{
    // The kind's value is the row index: value 2 in light gives 0xC41A16. A kind added to the enum
    // without a row here would shift the later ones or read zeros, which is black.
    const TokenColors &colors = tokenColors[static_cast<std::size_t>(kind)];
    return QColor::fromRgb(appearance == Appearance::dark ? colors.dark : colors.light);
}

} // namespace app
