/*
 * Holds the app's named colours and fonts in two tables built once and shared. The static color()
 * and font() look a single name up in them, while an AppStyle object hands both tables to its
 * StyleTokenMap base together with the appearance. The first six colours are borrowed from
 * GlassStyle, so the panel and the rest of the app agree on them; the others are written here as a
 * light value followed by a dark one.
 */
#include "app/common/style/AppStyle.h"

#include "app/common/style/PinboardColour.h"
#include "app/common/style/GlassStyle.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace app {

using namespace tokens;

namespace {

// A token that takes the panel's colour of the same role under the library's name.
StyleColorToken panelToken(const char *name, QStringView panelName)
{
    // A name GlassStyle does not know gives a default colour instead of an error, so a misspelt
    // one goes unreported. The token refers to the characters of `name` without copying them, so
    // pass a string literal, which lives as long as the table.
    return {QLatin1StringView(name), GlassStyle::color(panelName).value_or(kit::HouseDynamicColor{}),
            StyleTokenKind::dynamic};
}

} // namespace

std::span<const StyleColorToken> AppStyle::colorTokens()
{
    // Made once on first use, from any thread, and shared afterwards.
    static const StyleColorToken tokens[] = {
        panelToken("ink", u"primaryText"),
        panelToken("inkSecondary", u"secondaryText"),
        panelToken("inkTertiary", u"tertiaryText"),
        panelToken("accent", u"accent"),
        panelToken("accentText", u"accentText"),
        panelToken("accentTint", u"accentFill"),
        dynamicToken("glyphSelected", hex(0x0A6CF0), hex(0x4DA3FF)),
        dynamicToken("hairline", black(0.08), white(0.09)),
        dynamicToken("controlFill", black(0.055), white(0.08)),
        dynamicToken("windowBackground", hex(0xFBFBFD), hex(0x1C1C1F)),
        dynamicToken("sidebarBackground", white(), hex(0x2B2B2E)),
        dynamicToken("rowSelected", black(0.07), white(0.1)),
        dynamicToken("rowHover", black(0.035), white(0.05)),
        dynamicToken("orange", hex(0xFF9500), hex(0xFF9F0A)),
        dynamicToken("green", hex(0x34C759), hex(0x30D158)),
        dynamicToken("greenText", hex(0x1F7A37), hex(0x4CD964)),
        dynamicToken("greenTint", hex(0x34C759, 0.13), hex(0x30D158, 0.18)),
        dynamicToken("red", hex(0xD70015), hex(0xFF453A)),
        dynamicToken("segmentSelected", white(), hex(0x4A4A50)),
        dynamicToken("capsuleFill", white(0.8), white(0.08)),
        dynamicToken("capsuleStroke", black(0.1), white(0.1)),
        dynamicToken("editorFill", white(), white(0.05)),
        dynamicToken("editorStroke", black(0.14), white(0.14)),
        dynamicToken("focusTint", hex(0x0A6CF0, 0.16), hex(0x409CFF, 0.28)),
        dynamicToken("wellFill", black(0.025), white(0.04)),
        dynamicToken("cardFill", white(), hex(0x2A2A2D)),
        dynamicToken("cardStroke", black(0.1), white(0.1)),
        dynamicToken("pictureWell", hex(0xF4F5F8), white(0.05)),
        dynamicToken("glyphMuted", hex(0xAEAEB2), hex(0x6E6E73)),
        dynamicToken("settingsBackground", hex(0xF4F4F7), hex(0x1E1E21)),
        dynamicToken("groupFill", white(), white(0.06)),
        dynamicToken("groupStroke", black(0.08), white(0.08)),
        dynamicToken("strokeSoft", black(0.06), white(0.08)),
        dynamicToken("keyCapFill", hex(0xF2F2F5), white(0.12)),
        dynamicToken("buttonFill", white(), white(0.1)),
        dynamicToken("buttonStroke", black(0.16), white(0.14)),
        dynamicToken("glyphSoft", hex(0xA8A8AD), hex(0x636366)),
        dynamicToken("surfaceBackground", hex(0xFBFBFD), hex(0x1F1F22)),
        dynamicToken("strokeStrong", black(0.16), white(0.2)),
        dynamicToken("shadeStrong", black(0.4), white(0.45)),
    };
    // The span only points at the array. As that is static, callers may keep the span for as long
    // as the program runs; a local array would leave it dangling.
    return tokens;
}

std::span<const StyleFontToken> AppStyle::fontTokens()
{
    using W = StyleFontWeight;
    using D = StyleFontDesign;
    // Made up of literals alone, so it can be built at compile time; the colours call GlassStyle
    // and have to wait for first use. Each row gives name, size, weight and design, and only
    // countFont asks for the digits design.
    static constexpr StyleFontToken tokens[] = {
        {"sectionFont"_L1, 11, W::semibold, D::general},
        {"countFont"_L1, 11.5, W::regular, D::digits},
        {"titleFont"_L1, 15, W::bold, D::general},
        {"subtitleFont"_L1, 11.5, W::regular, D::general},
        {"groupFont"_L1, 12, W::bold, D::general},
        {"rowTitleFont"_L1, 13.5, W::semibold, D::general},
        {"rowDetailFont"_L1, 12, W::regular, D::general},
        {"detailTitleFont"_L1, 24, W::bold, D::general},
        {"detailBodyFont"_L1, 12.5, W::regular, D::general},
        {"infoSmallFont"_L1, 12.5, W::regular, D::general},
        {"infoFont"_L1, 13, W::regular, D::general},
        {"buttonFont"_L1, 13, W::medium, D::general},
        {"buttonKeyFont"_L1, 12, W::medium, D::general},
        {"cardTitleFont"_L1, 12.5, W::semibold, D::general},
        {"cardDetailFont"_L1, 11.5, W::regular, D::general},
    };
    return tokens;
}

// The result is optional because the name is free text and may match no token; callers have to
// handle none.
std::optional<kit::HouseDynamicColor> AppStyle::color(QStringView name)
{
    return findColor(colorTokens(), name);
}

std::optional<QFont> AppStyle::font(QStringView name)
{
    return findFont(fontTokens(), name);
}

// The base gets `this` before the AppStyle part is constructed, so its constructor may store the
// pointer but must not use it as a finished AppStyle.
AppStyle::AppStyle(kit::HouseAppearance *appearance, QObject *parent)
    : StyleTokenMap(this, colorTokens(), fontTokens(), appearance, parent)
{
}

// The factory form that Qt's QML engine calls for a singleton. It passes only the engines, so the
// appearance has to be found through the engine.
AppStyle *AppStyle::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine owns the singleton it asked for.
    return new AppStyle(appearanceOf(engine), engine);
}

QColor AppStyle::pinboardColour(const QString &name) const
{
    // The `app::` is needed: inside this method the bare name would find the method itself, not
    // the free function.
    return app::pinboardColour(name);
}

} // namespace app
