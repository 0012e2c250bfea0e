#pragma once

#include "kit/house/HouseDynamicColor.h"
#include "kit/house/HouseScheme.h"

#include <QFont>
#include <QLatin1StringView>
#include <QQmlPropertyMap>

#include <optional>
#include <span>

class QQmlEngine;

namespace kit {
class HouseAppearance;
}

namespace app {

// Whether a colour token differs between the light and the dark appearance.
enum class StyleTokenKind { dynamic, plain };

struct StyleColorToken {
    QLatin1StringView name;
    kit::HouseDynamicColor color;
    StyleTokenKind kind;
};

enum class StyleFontWeight { regular, medium, semibold, bold };
// `digits` is the general font when its digits share one advance, else the fixed font.
enum class StyleFontDesign { general, monospaced, digits };

struct StyleFontToken {
    QLatin1StringView name;
    double size;
    StyleFontWeight weight;
    StyleFontDesign design;
};

// Helpers for writing token tables: sRGB colours as 0xRRGGBB with an opacity.
namespace tokens {
inline QColor hex(QRgb value, double opacity = 1)
{
    QColor colour = QColor::fromRgb(value);
    colour.setAlphaF(float(opacity));
    return colour;
}
inline QColor white(double opacity = 1) { return hex(0xFFFFFF, opacity); }
inline QColor black(double opacity = 1) { return hex(0x000000, opacity); }
inline StyleColorToken dynamicToken(const char *name, QColor light, QColor dark)
{
    return {QLatin1StringView(name), {light, dark}, StyleTokenKind::dynamic};
}
inline StyleColorToken plainToken(const char *name, QColor both)
{
    return {QLatin1StringView(name), {both, both}, StyleTokenKind::plain};
}
} // namespace tokens

// What a window's palette shows views: its font tokens, and its colour tokens resolved for the
// appearance it follows, as read-only properties (`GlassStyle.primaryText`). A switch of the
// appearance rewrites the dynamic colours only, so bindings on plain ones never re-run.
class StyleTokenMap : public QQmlPropertyMap {
    Q_OBJECT
public:
    // The font of `token`, at its size in device-independent pixels.
    static QFont makeFont(const StyleFontToken &token);
    // Loads each token's font as the calling thread draws with it: fontconfig's match for it,
    // its face and its shaping. A thread's first text in a font does all of that while it is
    // laid out; a window's first show can do it here while it waits for something else.
    static void loadFonts(std::span<const StyleFontToken> tokens);
    // The token named `name` of a table; absent for a name that is no token.
    static std::optional<kit::HouseDynamicColor> findColor(std::span<const StyleColorToken> tokens, QStringView name);
    static std::optional<QFont> findFont(std::span<const StyleFontToken> tokens, QStringView name);
    // The appearance an engine's views follow, as kit::HouseQmlModule::install gave it.
    static kit::HouseAppearance *appearanceOf(QQmlEngine *engine);

    bool isDark() const { return m_scheme == kit::HouseScheme::dark; }
    // Follows the appearance from now on until the appearance changes again; grabs and tests
    // draw one window in the other appearance through it.
    Q_INVOKABLE void setIsDark(bool isDark);

protected:
    // Follows `appearance` when given, else stays light until `isDark` is set.
    template <typename Derived>
    StyleTokenMap(Derived *derived, std::span<const StyleColorToken> colours, std::span<const StyleFontToken> fonts,
                  kit::HouseAppearance *appearance, QObject *parent)
        : QQmlPropertyMap(derived, parent)
        , m_colours(colours)
    {
        start(fonts, appearance);
    }

    // Views read the tokens; a view cannot write one.
    QVariant updateValue(const QString &key, const QVariant &input) override;

private:
    void start(std::span<const StyleFontToken> fonts, kit::HouseAppearance *appearance);
    // The dynamic colours as the scheme resolves them, the plain ones not yet published, and
    // whether the scheme is dark.
    QVariantHash colourValues() const;
    void publish();

    std::span<const StyleColorToken> m_colours;
    kit::HouseScheme m_scheme = kit::HouseScheme::light;
};

} // namespace app
