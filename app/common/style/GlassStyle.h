#pragma once

#include "core/records/settings/VaviSettingsChoices.h"
#include "app/common/style/StyleTokenMap.h"

#include <QFont>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <span>

class QJSEngine;
class QQmlEngine;

namespace kit {
class HouseAppearance;
}

namespace app {

// The panel's design vocabulary: its colour and font tokens and its dimensions per panel size.
// Views read it as the singleton `GlassStyle` (`GlassStyle.primaryText`, `GlassStyle.menuFont`),
// whose colours follow the engine's appearance; C++ reads the tables.
class GlassStyle final : public StyleTokenMap {
    Q_OBJECT
    QML_NAMED_ELEMENT(GlassStyle)
    QML_SINGLETON
public:
    // The panel's dimensions for one panel size.
    struct Metrics {
        double width = 0;
        double resultsHeight = 0; // the panel is 68 taller: search bar 58 and a gap of 10
        double listWidth = 0;     // equals `width` when the preview is not beside the list
        bool showsPreview = false;

        double panelHeight() const { return resultsHeight + 68; }
        // The window leaves room for the cards' shadows: 72 left and right, 30 above, 104 below.
        QSizeF windowSize() const { return {width + 144, panelHeight() + 134}; }

        friend bool operator==(const Metrics &, const Metrics &) = default;
    };

    // The corner radii of the two glass cards (the search card is a capsule); views read them
    // as `GlassStyle.searchCardRadius` and `GlassStyle.resultsCardRadius`, and the window's
    // shape follows them.
    static constexpr double searchCardRadius = 29;
    static constexpr double resultsCardRadius = 26;
    // Between the preview's statistics and the plain-text hint beside them.
    static constexpr double statsHintGap = 16;
    // A push button's room left and right of its content together; the preview column's
    // crowded action row uses the compact one.
    static constexpr double buttonPadding = 28;
    static constexpr double compactButtonPadding = 20;

    // A separator's width at a device pixel ratio: half a point, rounded to whole device pixels
    // and never less than one, so it draws sharp on any screen. Views read `GlassStyle.hairline`,
    // made for the application's ratio (X11 scales all its screens alike).
    static double hairlineAt(double devicePixelRatio);

    // The compact size never shows the preview, whatever the setting says.
    static Metrics metrics(vavi::VaviPanelSize size, bool showsPreview);
    // `metrics` made to fit `room`, the space the cards have on the screen the panel opens on
    // (none: no limit): neither card wider nor the two taller than it. The list keeps its width
    // where the narrower card still holds it; the results list scrolls in the shorter card.
    static Metrics fitted(Metrics metrics, const std::optional<QSizeF> &room);

    static std::span<const StyleColorToken> colorTokens();
    static std::span<const StyleFontToken> fontTokens();
    // Absent for a name that is no token.
    static std::optional<kit::HouseDynamicColor> color(QStringView name);
    static std::optional<QFont> font(QStringView name);
    // Loads every token's font on the calling thread (StyleTokenMap::loadFonts).
    static void loadFonts();

    // Follows `appearance` when given, else stays light until `isDark` is set.
    explicit GlassStyle(kit::HouseAppearance *appearance, QObject *parent = nullptr);
    static GlassStyle *create(QQmlEngine *engine, QJSEngine *);

    // For views: {width, resultsHeight, listWidth, showsPreview} of a size given by case name.
    Q_INVOKABLE QVariantMap metricsFor(const QString &size, bool showsPreview) const;
};

} // namespace app
