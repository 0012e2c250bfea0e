#include "app/common/style/StyleTokenMap.h"

#include "kit/house/HouseAppearance.h"
#include "kit/house/qml/HouseQmlModule.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QQmlEngine>

#include <algorithm>

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The general font when its ten digits share one advance, so counts and shortcuts do not jiggle
// as they change; otherwise the fixed font.
QFont digitsFont()
{
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFontMetricsF metrics(general);
    const double zero = metrics.horizontalAdvance(u'0');
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        if (metrics.horizontalAdvance(QChar(digit)) != zero)
            return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    return general;
}

} // namespace

QFont StyleTokenMap::makeFont(const StyleFontToken &token)
{
    QFont font;
    switch (token.design) {
    case StyleFontDesign::general: font = QFontDatabase::systemFont(QFontDatabase::GeneralFont); break;
    case StyleFontDesign::monospaced: font = QFontDatabase::systemFont(QFontDatabase::FixedFont); break;
    case StyleFontDesign::digits: font = digitsFont(); break;
    }
    // Sizes are device-independent pixels, and a font takes whole pixels only. Half sizes round
    // up: the rows' title (13.5) then still reads larger than the buttons' 13 and their code
    // (12.5) larger than the 12 of the hints beside it, as the design intends, and Linux
    // screens of scale 1 get the more legible size. 11.5 becomes 12, 12.5 13, 13.5 14.
    font.setPixelSize(int(std::lround(token.size)));
    switch (token.weight) {
    case StyleFontWeight::regular: font.setWeight(QFont::Normal); break;
    case StyleFontWeight::medium: font.setWeight(QFont::Medium); break;
    case StyleFontWeight::semibold: font.setWeight(QFont::DemiBold); break;
    case StyleFontWeight::bold: font.setWeight(QFont::Bold); break;
    }
    return font;
}

void StyleTokenMap::loadFonts(std::span<const StyleFontToken> tokens)
{
    // Qt keeps a thread's fonts by what they are made of, so a font made again from its token
    // later finds what was loaded here. Letters and digits, as the views' texts begin.
    for (const StyleFontToken &token : tokens)
        (void)QFontMetricsF(makeFont(token)).horizontalAdvance(u"Hamburg 0123456789"_s);
}

std::optional<kit::HouseDynamicColor> StyleTokenMap::findColor(std::span<const StyleColorToken> tokens, QStringView name)
{
    const auto it = std::ranges::find_if(tokens, [name](const StyleColorToken &t) { return t.name == name; });
    if (it == tokens.end())
        return std::nullopt;
    return it->color;
}

std::optional<QFont> StyleTokenMap::findFont(std::span<const StyleFontToken> tokens, QStringView name)
{
    const auto it = std::ranges::find_if(tokens, [name](const StyleFontToken &t) { return t.name == name; });
    if (it == tokens.end())
        return std::nullopt;
    return makeFont(*it);
}

kit::HouseAppearance *StyleTokenMap::appearanceOf(QQmlEngine *engine)
{
    return qobject_cast<kit::HouseAppearance *>(engine->property(kit::HouseQmlModule::appearanceProperty).value<QObject *>());
}

void StyleTokenMap::start(std::span<const StyleFontToken> fonts, kit::HouseAppearance *appearance)
{
    if (appearance) {
        m_scheme = appearance->isDark() ? kit::HouseScheme::dark : kit::HouseScheme::light;
        connect(appearance, &kit::HouseAppearance::isDarkChanged, this,
                [this, appearance] { setIsDark(appearance->isDark()); });
    }
    // Every token at once: the map builds its type anew for each key inserted by itself, which
    // for a whole palette cost the panel's first show some milliseconds.
    QVariantHash values = colourValues();
    for (const StyleFontToken &token : fonts)
        values.insert(token.name, makeFont(token));
    insert(values);
}

void StyleTokenMap::setIsDark(bool isDark)
{
    const auto scheme = isDark ? kit::HouseScheme::dark : kit::HouseScheme::light;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    publish();
}

QVariantHash StyleTokenMap::colourValues() const
{
    QVariantHash values{{u"isDark"_s, isDark()}};
    for (const StyleColorToken &token : m_colours) {
        // Plain tokens are left alone once there, so bindings on them never re-run on a switch.
        if (token.kind == StyleTokenKind::dynamic || !contains(token.name))
            values.insert(token.name, token.color.resolve(m_scheme));
    }
    return values;
}

void StyleTokenMap::publish()
{
    insert(colourValues());
}

QVariant StyleTokenMap::updateValue(const QString &key, const QVariant &)
{
    return value(key);
}

} // namespace app
