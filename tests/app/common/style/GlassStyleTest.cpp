/*
 * Checks GlassStyle from three sides: the panel's measurements for each size and screen, the
 * tables of colour and font tokens, and what QML views see of both. Measurements start from
 * metrics(), which knows only the size and the preview setting, and fitted() then shrinks them to
 * the room a screen offers. Most tests call static functions and need no engine. The one that
 * follows the appearance installs the common module, switches a HouseAppearance from light to dark
 * and compares each token before and after.
 */
#include "app/common/qml/CommonQmlModule.h"
#include "app/common/style/GlassStyle.h"

#include "kit/house/HouseAppearance.h"

#include <gtest/gtest.h>

#include <optional>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cmath>
#include <map>
#include <memory>
#include <set>

using namespace Qt::StringLiterals;
using app::GlassStyle;
using vavi::VaviPanelSize;

namespace {

// The expected metrics list the width, the height of the results, the width of the list and
// whether the preview shows. The window is larger than the cards by a fixed margin: 744 by 622 for
// 600 by 420, so 144 more across and 202 more down, and the same holds for the other sizes.
struct MetricsCase {
    VaviPanelSize size;
    bool showsPreview;
    GlassStyle::Metrics expected;
    QSizeF window;
};

TEST(GlassStyle, MetricsFollowSizeAndPreview)
{
    // Compact has no preview whatever the setting asks for, and its list takes the full width of
    // 600. In the other sizes turning the preview off changes the flag alone; the list keeps its
    // 332 or 372.
    const MetricsCase cases[] = {
        {VaviPanelSize::compact, true, {600, 420, 600, false}, {744, 622}},
        {VaviPanelSize::compact, false, {600, 420, 600, false}, {744, 622}},
        {VaviPanelSize::regular, true, {760, 456, 332, true}, {904, 658}},
        {VaviPanelSize::regular, false, {760, 456, 332, false}, {904, 658}},
        {VaviPanelSize::large, true, {980, 600, 372, true}, {1124, 802}},
        {VaviPanelSize::large, false, {980, 600, 372, false}, {1124, 802}},
    };
    for (const MetricsCase &c : cases) {
        const GlassStyle::Metrics metrics = GlassStyle::metrics(c.size, c.showsPreview);
        EXPECT_EQ(metrics, c.expected) << kit::enumName(c.size).toStdString();
        EXPECT_EQ(metrics.windowSize(), c.window) << kit::enumName(c.size).toStdString();
        // Built twice from the same settings, metrics are equal, so the window is left alone.
        EXPECT_EQ(metrics, GlassStyle::metrics(c.size, c.showsPreview));
    }
    // These two differ in nothing but the flag. Equality has to include it, or a switch of the
    // preview would look like no change at all.
    EXPECT_NE(GlassStyle::metrics(VaviPanelSize::regular, true), GlassStyle::metrics(VaviPanelSize::regular, false));
}

// The cards shrink to a screen too small for them: 1280 by 800 at a scale of 1.5 leaves them
// 837 by 517 points inside the gap to the screen's edges. Where they fit they are left alone.
TEST(GlassStyle, MetricsFitTheRoomTheScreenHas)
{
    // 1280 by 800 divided by 1.5 is about 853 by 533, and a gap of 16 in each direction leaves 837
    // by 517. At scale 1 the same gap gives the 1264 by 784 used below.
    const QSizeF scaled(837, 517);
    const struct {
        VaviPanelSize size;
        std::optional<QSizeF> room;
        GlassStyle::Metrics expected;
    } cases[] = {
        {VaviPanelSize::regular, scaled, {760, 449, 332, true}},
        {VaviPanelSize::large, scaled, {837, 449, 372, true}},
        {VaviPanelSize::compact, scaled, {600, 420, 600, false}},
        {VaviPanelSize::large, QSizeF(1264, 784), {980, 600, 372, true}},
        {VaviPanelSize::large, QSizeF(300, 60), {300, 1, 300, true}},
        {VaviPanelSize::regular, std::nullopt, {760, 456, 332, true}},
    };
    // The panel needs 68 points besides its results, so a room 517 high leaves 449 for them.
    // Regular keeps its width of 760 and loses only height; large is cut to 837 but keeps its list
    // at 372. A room of 300 by 60 narrows the list to 300 and stops the results at 1 instead of
    // going negative. No room given means no fitting.
    for (const auto &c : cases) {
        const GlassStyle::Metrics fitted = GlassStyle::fitted(GlassStyle::metrics(c.size, true), c.room);
        EXPECT_EQ(fitted, c.expected) << kit::enumName(c.size).toStdString() << ' ' << fitted.width << 'x'
                                      << fitted.resultsHeight << " list " << fitted.listWidth;
        // The limits have floors, because a panel never shrinks to nothing: at least 1 across, and
        // at least 69 down, which is the 68 fixed points plus 1 of results. In the room 60 high
        // the panel is therefore taller than the room.
        if (c.room) {
            EXPECT_LE(fitted.width, std::max(c.room->width(), 1.0));
            EXPECT_LE(fitted.panelHeight(), std::max(c.room->height(), 69.0));
        }
    }
}

TEST(GlassStyle, TokensAreDistinctAndComplete)
{
    std::set<QString> names;
    for (const auto &token : GlassStyle::colorTokens())
        names.insert(token.name);
    EXPECT_EQ(names.size(), 32u);
    // Font names go into the same set as the colours, so the total of 51 also proves that no font
    // shares a name with a colour.
    for (const auto &token : GlassStyle::fontTokens())
        names.insert(token.name);
    EXPECT_EQ(names.size(), 32u + 19u);

    // These look the same in both appearances. The loop checks both directions: a token outside
    // this list must be dynamic and must really have two different colours.
    const std::set<QString> plain = {u"selectedText"_s, u"selectedSecondaryText"_s, u"selectedTileFill"_s, u"gripFill"_s};
    for (const auto &token : GlassStyle::colorTokens()) {
        const bool isPlain = token.kind == app::StyleTokenKind::plain;
        EXPECT_EQ(isPlain, plain.contains(token.name)) << QString(token.name).toStdString();
        EXPECT_EQ(isPlain, token.color.light == token.color.dark) << QString(token.name).toStdString();
    }
    EXPECT_FALSE(GlassStyle::color(u"well").has_value());
    EXPECT_FALSE(GlassStyle::font(u"nothing").has_value());
}

TEST(GlassStyle, ColoursInBothAppearances)
{
    struct Case {
        const char16_t *name;
        QColor light;
        QColor dark;
    };
    // fromRgb ignores the top byte of its argument and gives an opaque colour, so the literals can
    // be written as six digits and the alpha set afterwards.
    auto withAlpha = [](QRgb rgb, double alpha) {
        QColor colour = QColor::fromRgb(rgb);
        colour.setAlphaF(float(alpha));
        return colour;
    };
    const Case cases[] = {
        {u"primaryText", QColor(0x1D, 0x1D, 0x1F), QColor(0xF5, 0xF5, 0xF7)},
        {u"accentFill", withAlpha(0x0A6CF0, 0.12), withAlpha(0x409CFF, 0.2)},
        {u"glassTint", withAlpha(0xF6F7FB, 0.86), withAlpha(0x24252C, 0.84)},
        {u"shadowWide", withAlpha(0x1E1E46, 0.2), withAlpha(0x000000, 0.45)},
        {u"surface", QColor(Qt::white), QColor(0x1D, 0x1D, 0x1F)},
        {u"selectedSecondaryText", withAlpha(0xFFFFFF, 0.92), withAlpha(0xFFFFFF, 0.92)},
        {u"gripFill", QColor(0xAE, 0xAE, 0xB2), QColor(0xAE, 0xAE, 0xB2)},
    };
    for (const Case &c : cases) {
        const auto colour = GlassStyle::color(c.name);
        ASSERT_TRUE(colour.has_value());
        // QColor's equality compares the stored channels, which are finer than 8 bits, so a
        // token's alpha has to round exactly as setAlphaF does in the helper above.
        EXPECT_EQ(colour->resolve(kit::HouseScheme::light), c.light);
        EXPECT_EQ(colour->resolve(kit::HouseScheme::dark), c.dark);
    }
}

TEST(GlassStyle, FontsKeepWeightAndDesign)
{
    const auto button = GlassStyle::font(u"buttonFont");
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->pixelSize(), 13);
    EXPECT_EQ(button->weight(), QFont::Medium);
    const auto empty = GlassStyle::font(u"emptyTitleFont");
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(empty->pixelSize(), 17);
    EXPECT_EQ(empty->weight(), QFont::DemiBold);
}

// Half sizes round up, keeping each token's place among its neighbours: a row's title above the
// buttons, its code above the hints, its detail line below its title.
TEST(GlassStyle, HalfSizesRoundUp)
{
    // The sizes belong to this table alone: sectionFont is 12 here and 11 in AppStyle, though the
    // name is the same.
    const std::pair<const char16_t *, int> cases[] = {
        {u"sectionFont", 12}, {u"rowTitleFont", 14},    {u"rowCodeFont", 13},
        {u"rowDetailFont", 12}, {u"previewBodyFont", 13}, {u"buttonFont", 13},
        {u"noteFont", 12},
    };
    for (const auto &[name, pixels] : cases)
        EXPECT_EQ(GlassStyle::font(name)->pixelSize(), pixels) << QString::fromUtf16(name).toStdString();
}

// The singleton views read: dynamic tokens follow a switch of appearance at once; the four
// plain ones never change, so nothing bound to them re-runs.
TEST(GlassStyle, ViewsFollowTheAppearance)
{
    kit::HouseAppearance appearance{nullptr};
    appearance.setPreference(kit::HouseAppearancePreference::light);
    QQmlEngine engine;
    app::CommonQmlModule::install(engine, &appearance);
    QQmlComponent component(&engine);
    // The style property hands the singleton itself out to the test, so the values read below come
    // from the same instance the bindings use.
    component.setData(R"(
import QtQuick
import Pellmar.Common
QtObject {
    property color primary: GlassStyle.primaryText
    property color selected: GlassStyle.selectedText
    property var style: GlassStyle
}
)"_ba, QUrl(u"qrc:/GlassStyleTest.qml"_s));
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    auto *style = qobject_cast<GlassStyle *>(view->property("style").value<QObject *>());
    ASSERT_TRUE(style);
    EXPECT_EQ(view->property("primary").value<QColor>(), QColor(0x1D, 0x1D, 0x1F));

    // The light values are kept by name before the switch, to be compared with what the same
    // object returns after it.
    std::map<QString, QColor> before;
    for (const auto &token : GlassStyle::colorTokens())
        before[token.name] = style->value(token.name).value<QColor>();
    appearance.setPreference(kit::HouseAppearancePreference::dark);
    EXPECT_EQ(view->property("primary").value<QColor>(), QColor(0xF5, 0xF5, 0xF7));
    EXPECT_EQ(view->property("selected").value<QColor>(), QColor(Qt::white));
    for (const auto &token : GlassStyle::colorTokens()) {
        // A dynamic token counts as changed only because its two colours differ, which
        // TokensAreDistinctAndComplete makes sure of.
        const bool changed = style->value(token.name).value<QColor>() != before[token.name];
        EXPECT_EQ(changed, token.kind == app::StyleTokenKind::dynamic) << QString(token.name).toStdString();
    }

    // A view cannot overwrite a token.
    QQmlComponent writer(&engine);
    // The assignment runs in onCompleted, during create(). The appearance is still dark, so the
    // accent must remain its dark value, 10, 98, 216, and not turn red.
    writer.setData("import QtQml\nimport Pellmar.Common\nQtObject { Component.onCompleted: GlassStyle.accent = \"red\" }"_ba,
                   QUrl(u"qrc:/PanelStyleWriter.qml"_s));
    std::unique_ptr<QObject> written(writer.create());
    EXPECT_EQ(style->value(u"accent"_s).value<QColor>(), QColor(0x0A, 0x62, 0xD8));
}

// A separator is half a point rounded to whole device pixels, at least one: sharp at every
// scale, never a blurred half pixel at scale 1.
TEST(GlassStyle, HairlinesAreWholeDevicePixels)
{
    // At 1.25 half a point is 0.625 pixels, which rounds to 1, and 1 / 1.25 is 0.8 points. At 3 it
    // is 1.5 pixels, rounded up to 2, hence 2 / 3. At 4 it is exactly 2 pixels and stays 0.5.
    const struct {
        double ratio;
        double width;
    } rows[] = {{1, 1}, {1.25, 0.8}, {1.5, 1 / 1.5}, {2, 0.5}, {3, 2.0 / 3}, {4, 0.5}};
    for (const auto &row : rows) {
        EXPECT_DOUBLE_EQ(GlassStyle::hairlineAt(row.ratio), row.width) << "at " << row.ratio;
        // Turns the width back into device pixels, which checks the rows themselves: an expected
        // width that is not a whole number of pixels fails here.
        const double pixels = row.width * row.ratio;
        EXPECT_DOUBLE_EQ(pixels, std::round(pixels)) << "at " << row.ratio;
    }
    // Views read the width for this application's ratio.
    EXPECT_EQ(GlassStyle(nullptr).value(u"hairline"_s).toDouble(), GlassStyle::hairlineAt(qGuiApp->devicePixelRatio()));
}

TEST(GlassStyle, MetricsForViewsByCaseName)
{
    // Measurements do not depend on the appearance, so none is given. Views name the size as text
    // and get a map with the fields as keys; compact refuses the preview here too, even when asked
    // for it.
    const GlassStyle style(nullptr);
    const QVariantMap large = style.metricsFor(u"large"_s, true);
    EXPECT_EQ(large.value(u"width"_s).toDouble(), 980);
    EXPECT_TRUE(large.value(u"showsPreview"_s).toBool());
    EXPECT_FALSE(style.metricsFor(u"compact"_s, true).value(u"showsPreview"_s).toBool());
}

} // namespace
