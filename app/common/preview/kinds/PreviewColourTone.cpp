/*
 * Works out in the constructor what the colour preview shows for one copy: its parsed colour,
 * paste notation and caption. The getters only convert those stored values, so each answer stays
 * the same for the object's life and its properties can be constant.
 */
#include "app/common/preview/kinds/PreviewColourTone.h"

#include "kit/foundation/EnumNames.h"

#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

PreviewColourTone::PreviewColourTone(const vavi::VaviItem &item, ColourTone tone, QObject *parent)
    : QObject(parent), m_tone(tone)
{
    const QString text = item.plainText();
    m_colour = vavi::ColorParser::parse(text);
    m_pasteFormat = vavi::detectColorFormat(text).value_or(vavi::VaviColorFormat::hex);
    // The copy's own hex is taken even when its text did not parse, so a caption can stand beside
    // a transparent swatch.
    if (item.colorHex)
        m_caption = *item.colorHex;
    else if (m_colour)
        m_caption = vavi::ColorParser::hexString(*m_colour);
}

QColor PreviewColourTone::swatch() const
{
    if (!m_colour)
        return QColor(Qt::transparent);
    // Keeps each channel in the 0–1 range, so 1.2 becomes 1 and -0.1 becomes 0; fromRgbF gives an
    // invalid colour for an alpha outside it.
    const auto unit = [](double value) { return float(std::clamp(value, 0.0, 1.0)); };
    return QColor::fromRgbF(unit(m_colour->r), unit(m_colour->g), unit(m_colour->b), unit(m_colour->a));
}

QColor PreviewColourTone::captionColour() const
{
    return m_tone == ColourTone::dark ? QColor(Qt::white) : QColor(29, 29, 31);
}

QString PreviewColourTone::pasteFormatName() const { return kit::enumName(m_pasteFormat); }

QString PreviewColourTone::pastesAs() const { return u"Pastes as "_s + kit::enumTitle(m_pasteFormat); }

QVariantList PreviewColourTone::notations() const
{
    QVariantList rows;
    if (!m_colour)
        return rows;
    for (const auto &[format, value] : vavi::colorStrings(*m_colour)) {
        rows.append(QVariantMap{{u"format"_s, kit::enumName(format)},
                                {u"title"_s, kit::enumTitle(format)},
                                {u"value"_s, value}});
    }
    return rows;
}

} // namespace app
