/*
 * Keeps the panel's colour and font tables and publishes them as a property map that QML binds to
 * by token name. The constructor inserts the fonts and corner radii once, takes the scheme from
 * the appearance and publishes the colours. A later change of appearance goes through setIsDark to
 * publish, which resolves the scheme-dependent colours again. The static lookups read the same
 * tables, so C++ callers and QML bindings get their values from one place.
 */
#include "app/panel/glass/PanelStyle.h"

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

// QColor::fromRgb ignores the alpha bits and gives an opaque colour, so values are written as six
// digits and the opacity is set separately, from 0 to 1.
QColor hex(QRgb rgb, double opacity = 1)
{
    QColor colour = QColor::fromRgb(rgb);
    colour.setAlphaF(float(opacity));
    return colour;
}

QColor white(double opacity = 1) { return hex(0xFFFFFF, opacity); }
QColor black(double opacity = 1) { return hex(0x000000, opacity); }

// QLatin1StringView does not copy its text, so the name should be a string literal, as it is
// throughout the table.
PanelColorToken dynamicToken(const char *name, QColor light, QColor dark)
{
    return {QLatin1StringView(name), {light, dark}, PanelTokenKind::dynamic};
}

// Holds the same colour for both schemes. The plain kind lets publish skip the token once it has
// been inserted.
PanelColorToken plainToken(const char *name, QColor both)
{
    return {QLatin1StringView(name), {both, both}, PanelTokenKind::plain};
}

// The general font when its ten digits share one advance, so counts and shortcuts do not jiggle
// as they change; otherwise the fixed font.
QFont digitsFont()
{
    const QFont general = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    const QFontMetricsF metrics(general);
    const double zero = metrics.horizontalAdvance(u'0');
    for (char16_t digit = u'1'; digit <= u'9'; ++digit) {
        // One digit whose advance differs from that of 0 is enough to reject the general font. A
        // font with a narrow 1 is turned down on the first pass.
        if (metrics.horizontalAdvance(QChar(digit)) != zero)
            return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    }
    return general;
}

} // namespace

// Compact never shows a preview, whatever the flag says, and its list takes the full 600. The
// other sizes pass the flag on and keep their numbers either way: a regular list of 332 leaves 428
// of the 760 beside it.
PanelStyle::Metrics PanelStyle::metrics(vavi::VaviPanelSize size, bool showsPreview)
{
    switch (size) {
    case vavi::VaviPanelSize::compact: return {600, 420, 600, false};
    case vavi::VaviPanelSize::regular: return {760, 456, 332, showsPreview};
    case vavi::VaviPanelSize::large: return {980, 600, 372, showsPreview};
    }
    // Reached only by a value that is none of the enum's cases, which then gets the regular size.
    return {760, 456, 332, showsPreview};
}

// The span points into a static array, so callers may hold on to it. Each name is both the
// property that QML binds to and the key that color() looks up, so renaming a token breaks its
// users without a compile error.
std::span<const PanelColorToken> PanelStyle::colorTokens()
{
    // Made once on first use, from any thread, and shared afterwards.
    static const PanelColorToken tokens[] = {
        dynamicToken("primaryText", hex(0x1D1D1F), hex(0xF5F5F7)),
        dynamicToken("secondaryText", hex(0x48484D), hex(0xD1D1D6)),
        dynamicToken("tertiaryText", hex(0x636368), hex(0xA1A1A6)),
        dynamicToken("accent", hex(0x0A6CF0), hex(0x0A62D8)),
        dynamicToken("accentText", hex(0x0A5FD0), hex(0x6CB2FF)),
        dynamicToken("accentFill", hex(0x0A6CF0, 0.12), hex(0x409CFF, 0.2)),
        dynamicToken("searchTint", hex(0x0A6CF0), hex(0x3D9BFF)),
        dynamicToken("glassTint", hex(0xF6F7FB, 0.62), hex(0x24252C, 0.58)),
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

std::span<const PanelFontToken> PanelStyle::fontTokens()
{
    using W = PanelFontWeight;
    using D = PanelFontDesign;
    // Sizes may be halves here; makeFont turns them into whole pixels.
    static constexpr PanelFontToken tokens[] = {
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

// Returns the light and dark pair unresolved, so the caller has to pick the scheme. The name must
// match exactly, and an unknown one gives nullopt.
std::optional<kit::HouseDynamicColor> PanelStyle::color(QStringView name)
{
    const auto tokens = colorTokens();
    const auto it = std::ranges::find_if(tokens, [name](const PanelColorToken &t) { return t.name == name; });
    if (it == tokens.end())
        return std::nullopt;
    return it->color;
}

// Builds the font anew on each call through makeFont, as the constructor does, so rounding and
// weight follow the same rules as the published fonts.
std::optional<QFont> PanelStyle::font(QStringView name)
{
    const auto tokens = fontTokens();
    const auto it = std::ranges::find_if(tokens, [name](const PanelFontToken &t) { return t.name == name; });
    if (it == tokens.end())
        return std::nullopt;
    return makeFont(*it);
}

QFont PanelStyle::makeFont(const PanelFontToken &token)
{
    QFont font;
    // The family has to be chosen first: each assignment replaces the whole font and would wipe
    // out a size or weight set earlier.
    switch (token.design) {
    case PanelFontDesign::general: font = QFontDatabase::systemFont(QFontDatabase::GeneralFont); break;
    case PanelFontDesign::monospaced: font = QFontDatabase::systemFont(QFontDatabase::FixedFont); break;
    case PanelFontDesign::digits: font = digitsFont(); break;
    }
    // Sizes are device-independent pixels, and a font takes whole pixels only. Half sizes round
    // up: the rows' title (13.5) then still reads larger than the buttons' 13 and their code
    // (12.5) larger than the 12 of the hints beside it, as the design intends, and Linux
    // screens of scale 1 get the more legible size. 11.5 becomes 12, 12.5 13, 13.5 14.
    font.setPixelSize(int(std::lround(token.size)));
    switch (token.weight) {
    case PanelFontWeight::regular: font.setWeight(QFont::Normal); break;
    case PanelFontWeight::medium: font.setWeight(QFont::Medium); break;
    case PanelFontWeight::semibold: font.setWeight(QFont::DemiBold); break;
    }
    return font;
}

// Passing this to the base registers the derived type with the meta-object system, which QML needs
// to reach the members this class adds to the map. A null appearance is allowed: the scheme then
// keeps its initial value and nothing here changes it.
PanelStyle::PanelStyle(kit::HouseAppearance *appearance, QObject *parent)
    : QQmlPropertyMap(this, parent)
{
    for (const PanelFontToken &token : fontTokens())
        insert(token.name, makeFont(token));
    insert(u"searchCardRadius"_s, searchCardRadius);
    insert(u"resultsCardRadius"_s, resultsCardRadius);
    if (appearance) {
        // Set directly, before publish runs below, so the first colours already match the scheme
        // and are published once.
        m_scheme = appearance->isDark() ? kit::HouseScheme::dark : kit::HouseScheme::light;
        // With this as the context object the connection ends when either side is destroyed, so
        // the lambda never runs with a dangling pointer.
        connect(appearance, &kit::HouseAppearance::isDarkChanged, this,
                [this, appearance] { setIsDark(appearance->isDark()); });
    }
    publish();
}

// The appearance must be stored in the engine's property before QML first asks for the singleton.
// If it is absent or of another type, the cast gives null and the style does not follow light and
// dark.
PanelStyle *PanelStyle::create(QQmlEngine *engine, QJSEngine *)
{
    auto *appearance = qobject_cast<kit::HouseAppearance *>(
        engine->property(kit::HouseQmlModule::appearanceProperty).value<QObject *>());
    // The engine owns the singleton it asked for.
    return new PanelStyle(appearance, engine);
}

// An unchanged scheme returns early, so no binding runs again for nothing. The new scheme is
// stored before publish, which resolves colours with m_scheme.
void PanelStyle::setIsDark(bool isDark)
{
    const auto scheme = isDark ? kit::HouseScheme::dark : kit::HouseScheme::light;
    if (scheme == m_scheme)
        return;
    m_scheme = scheme;
    publish();
}

// The first call inserts every token; later ones rewrite only the dynamic ones. On a switch to
// dark, primaryText goes from 0x1D1D1F to 0xF5F5F7, while gripFill is already in the map and is
// skipped.
void PanelStyle::publish()
{
    insert(u"isDark"_s, isDark());
    for (const PanelColorToken &token : colorTokens()) {
        const QColor value = token.color.resolve(m_scheme);
        // Plain tokens are left alone, so bindings on them never re-run on a switch.
        if (token.kind == PanelTokenKind::dynamic || !contains(token.name))
            insert(token.name, value);
    }
}

// Qt calls this when QML writes to a property and stores what it returns. Returning the current
// value discards the write, which makes the map read-only from QML. Calls to insert from C++ do
// not pass through here.
QVariant PanelStyle::updateValue(const QString &key, const QVariant &)
{
    return value(key);
}

// Lets QML ask by the size's case name; an unknown name falls back to regular. For example,
// "large" with a preview gives 980, 600, 372 and true, while "compact" gives showsPreview as false
// even when true was passed.
QVariantMap PanelStyle::metricsFor(const QString &size, bool showsPreview) const
{
    const auto panelSize = kit::enumFromName<vavi::VaviPanelSize>(size).value_or(vavi::VaviPanelSize::regular);
    const Metrics m = metrics(panelSize, showsPreview);
    return {{u"width"_s, m.width},
            {u"resultsHeight"_s, m.resultsHeight},
            {u"listWidth"_s, m.listWidth},
            {u"showsPreview"_s, m.showsPreview}};
}

} // namespace app
