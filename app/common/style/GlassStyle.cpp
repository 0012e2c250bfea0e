/*
 * Holds the panel's colour and font tables and its dimensions, and publishes them to QML as one
 * singleton. The constructor hands both tables to StyleTokenMap, which resolves the colours for
 * the current scheme and rewrites the dynamic ones on a switch, then adds the fixed numbers beside
 * them. C++ looks names up in the same tables, so both sides read one set of values. Dimensions
 * come from functions without state: metrics picks those of a size, and fitted shrinks them to the
 * room on a screen.
 */
#include "app/common/style/GlassStyle.h"

#include <QGuiApplication>
#include <QQmlEngine>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

using namespace tokens;

GlassStyle::Metrics GlassStyle::metrics(vavi::VaviPanelSize size, bool showsPreview)
{
    switch (size) {
    // Without a preview the list takes the full 600, and the caller's wish for a preview is
    // dropped.
    case vavi::VaviPanelSize::compact: return {600, 420, 600, false};
    case vavi::VaviPanelSize::regular: return {760, 456, 332, showsPreview};
    case vavi::VaviPanelSize::large: return {980, 600, 372, showsPreview};
    }
    // Reached only by a value outside the three named sizes, which gets the regular dimensions.
    return {760, 456, 332, showsPreview};
}

GlassStyle::Metrics GlassStyle::fitted(Metrics metrics, const std::optional<QSizeF> &room)
{
    // QSizeF is invalid when a side is negative, and that counts as no limit. A room of 0 by 0 is
    // valid and shrinks both sides to 1.
    if (!room || !room->isValid())
        return metrics;
    // Taken before resultsHeight changes. The search bar and gap keep their 68 and the results
    // card alone gives way.
    const double gapAndSearch = metrics.panelHeight() - metrics.resultsHeight;
    // Regular in a room of 700 by 400 becomes 700 wide with results of 400 - 68 = 332, and the
    // list keeps its 332. The lower bound of 1 keeps the sides positive, and std::clamp needs the
    // incoming width and resultsHeight to be at least 1.
    metrics.width = std::clamp(room->width(), 1.0, metrics.width);
    metrics.resultsHeight = std::clamp(room->height() - gapAndSearch, 1.0, metrics.resultsHeight);
    // Needs the width already narrowed: compact in a room 500 wide brings its list from 600 down
    // to 500.
    metrics.listWidth = std::min(metrics.listWidth, metrics.width);
    return metrics;
}

double GlassStyle::hairlineAt(double devicePixelRatio)
{
    // Zero, a negative ratio and NaN all fail the comparison and count as 1, so the division below
    // is always by a positive number.
    const double ratio = devicePixelRatio > 0 ? devicePixelRatio : 1;
    // std::round takes halves away from zero. Ratio 1 gives 1 pixel, so 1; ratio 2 gives 1 pixel,
    // so 0.5; ratio 3 rounds 1.5 to 2 pixels, so 0.67.
    return std::max(1.0, std::round(0.5 * ratio)) / ratio;
}

// The base class keeps this span rather than a copy, so the array behind it must live as long as
// any map does; being static, it does. In a dynamic token the light colour comes first, then the
// dark.
std::span<const StyleColorToken> GlassStyle::colorTokens()
{
    // Made once on first use, from any thread, and shared afterwards.
    static const StyleColorToken tokens[] = {
        dynamicToken("primaryText", hex(0x1D1D1F), hex(0xF5F5F7)),
        dynamicToken("secondaryText", hex(0x48484D), hex(0xD1D1D6)),
        dynamicToken("tertiaryText", hex(0x636368), hex(0xA1A1A6)),
        dynamicToken("accent", hex(0x0A6CF0), hex(0x0A62D8)),
        dynamicToken("accentText", hex(0x0A5FD0), hex(0x6CB2FF)),
        dynamicToken("accentFill", hex(0x0A6CF0, 0.12), hex(0x409CFF, 0.2)),
        dynamicToken("searchTint", hex(0x0A6CF0), hex(0x3D9BFF)),
        // Qt Quick has no blur: what lies behind would show through sharp, its text competing
        // with the panel's. Over the House material the tint lets through under 5 %.
        dynamicToken("glassTint", hex(0xF6F7FB, 0.86), hex(0x24252C, 0.84)),
        dynamicToken("glassHighlight", white(0.8), white(0.14)),
        dynamicToken("glassInnerStroke", white(0.5), white(0.12)),
        dynamicToken("glassOuterStroke", black(0.07), black(0.5)),
        dynamicToken("shadowWide", hex(0x1E1E46, 0.2), black(0.45)),
        dynamicToken("shadowTight", hex(0x1E1E46, 0.08), black(0.25)),
        dynamicToken("separator", black(0.08), white(0.09)),
        dynamicToken("cardFill", white(0.66), white(0.06)),
        dynamicToken("controlFill", black(0.055), white(0.09)),
        dynamicToken("subtleFill", black(0.035), white(0.05)),
        dynamicToken("keyCapBackground", white(0.75), white(0.12)),
        dynamicToken("keyCapBorder", black(0.12), white(0.16)),
        dynamicToken("segmentThumbFill", white(), white(0.22)),
        plainToken("gripFill", hex(0xAEAEB2)),
        dynamicToken("emptyIconFill", white(), white(0.12)),
        dynamicToken("warningText", hex(0x8A5000), hex(0xFFB340)),
        dynamicToken("warningFill", hex(0xFF9F0A, 0.17), hex(0xFF9F0A, 0.22)),
        dynamicToken("warningWash", hex(0xFF9F0A, 0.07), hex(0xFF9F0A, 0.08)),
        dynamicToken("cautionFill", hex(0xF08A24, 0.16), hex(0xF08A24, 0.22)),
        dynamicToken("cautionText", hex(0x8F4A00), hex(0xFFB35C)),
        plainToken("selectedText", white()),
        plainToken("selectedSecondaryText", white(0.92)),
        plainToken("selectedTileFill", white(0.2)),
        dynamicToken("matchHighlight", hex(0x0A6CF0, 0.16), hex(0x409CFF, 0.3)),
        dynamicToken("surface", white(), hex(0x1D1D1F)),
    };
    return tokens;
}

std::span<const StyleFontToken> GlassStyle::fontTokens()
{
    using W = StyleFontWeight;
    using D = StyleFontDesign;
    static constexpr StyleFontToken tokens[] = {
        {"searchFont"_L1, 22, W::regular, D::general},
        {"chipFont"_L1, 13, W::medium, D::general},
        {"buttonFont"_L1, 13, W::medium, D::general},
        {"noteFont"_L1, 12, W::regular, D::general},
        {"sectionFont"_L1, 11.5, W::semibold, D::general},
        {"rowTitleFont"_L1, 13.5, W::medium, D::general},
        {"rowCodeFont"_L1, 12.5, W::medium, D::monospaced},
        {"rowDetailFont"_L1, 11.5, W::regular, D::general},
        {"rowShortcutFont"_L1, 12, W::regular, D::digits},
        {"previewBodyFont"_L1, 12.5, W::regular, D::general},
        {"pillFont"_L1, 12, W::semibold, D::general},
        {"previewTextFont"_L1, 14, W::regular, D::general},
        {"previewCodeFont"_L1, 12, W::regular, D::monospaced},
        {"countFont"_L1, 12, W::regular, D::digits},
        {"menuFont"_L1, 13, W::medium, D::general},
        {"smallButtonFont"_L1, 12, W::medium, D::general},
        {"actionHintFont"_L1, 12, W::regular, D::general},
        {"emptyTitleFont"_L1, 17, W::semibold, D::general},
        {"emptyBodyFont"_L1, 13, W::regular, D::general},
    };
    return tokens;
}

std::optional<kit::HouseDynamicColor> GlassStyle::color(QStringView name)
{
    // Answers the light and dark pair unresolved; the caller picks the scheme.
    return findColor(colorTokens(), name);
}

std::optional<QFont> GlassStyle::font(QStringView name)
{
    // Builds the font anew from its token on each call.
    return findFont(fontTokens(), name);
}

void GlassStyle::loadFonts()
{
    // The qualifier is needed: this class's own loadFonts hides the base's, so the bare name would
    // not find the one taking a table.
    StyleTokenMap::loadFonts(fontTokens());
}

// The base constructor has published all tokens by the time the body runs. It receives `this` so
// that QQmlPropertyMap builds its type on GlassStyle and views can call metricsFor.
GlassStyle::GlassStyle(kit::HouseAppearance *appearance, QObject *parent)
    : StyleTokenMap(this, colorTokens(), fontTokens(), appearance, parent)
{
    // A switch of the appearance never rewrites these. Their keys must differ from every token
    // name, as an insert replaces the value already there.
    insert(u"searchCardRadius"_s, searchCardRadius);
    insert(u"resultsCardRadius"_s, resultsCardRadius);
    insert(u"statsHintGap"_s, statsHintGap);
    insert(u"buttonPadding"_s, buttonPadding);
    insert(u"compactButtonPadding"_s, compactButtonPadding);
    // Worked out once, at construction; without an application object the ratio counts as 1.
    insert(u"hairline"_s, hairlineAt(qGuiApp ? qGuiApp->devicePixelRatio() : 1.0));
}

GlassStyle *GlassStyle::create(QQmlEngine *engine, QJSEngine *)
{
    // The engine owns the singleton it asked for.
    return new GlassStyle(appearanceOf(engine), engine);
}

QVariantMap GlassStyle::metricsFor(const QString &size, bool showsPreview) const
{
    // A name that matches no size falls back to regular.
    const auto panelSize = kit::enumFromName<vavi::VaviPanelSize>(size).value_or(vavi::VaviPanelSize::regular);
    const Metrics m = metrics(panelSize, showsPreview);
    // showsPreview is the answer of metrics, not the argument: compact gives false even when asked
    // for true.
    return {{u"width"_s, m.width},
            {u"resultsHeight"_s, m.resultsHeight},
            {u"listWidth"_s, m.listWidth},
            {u"showsPreview"_s, m.showsPreview}};
}

} // namespace app
