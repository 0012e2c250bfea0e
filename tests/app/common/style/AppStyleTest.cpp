/*
 * Checks AppStyle's colour and font tokens against values written out here, so a token that
 * changes has to be changed in both places. All tests but the last read the static tables and the
 * lookups by name, which need no engine. The last goes the whole way, from a HouseAppearance
 * through the module's install to bindings in a QML object. Expected colours are held as plain
 * constants and become QColor only when compared. Roles shared with GlassStyle are also compared
 * with it, which keeps the two styles in step.
 */
#include "app/common/qml/CommonQmlModule.h"
#include "app/common/style/AppStyle.h"
#include "app/common/style/GlassStyle.h"

#include "kit/house/HouseAppearance.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>
#include <set>

using namespace Qt::StringLiterals;
using app::AppStyle;

namespace {

// The alpha defaults to 1, so an opaque row gives three numbers and a translucent one adds a
// fourth. Keeping plain numbers lets the whole palette be constexpr; color() builds the QColor
// when a test asks for it.
struct Rgba {
    int r, g, b;
    double a = 1;
    QColor color() const
    {
        QColor c(r, g, b);
        c.setAlphaF(float(a));
        return c;
    }
};

constexpr Rgba black(double a) { return {0, 0, 0, a}; }
// Called without an argument this is opaque white, while black always needs its alpha.
constexpr Rgba white(double a = 1) { return {255, 255, 255, a}; }

// One token with its expected value in each appearance; the name is Latin-1 text and is compared
// with the token's own.
struct ColourRow {
    const char *name;
    Rgba light;
    Rgba dark;
};

// The palette as the design gives it, in its order.
constexpr ColourRow colourRows[] = {
    {"ink", {29, 29, 31}, {245, 245, 247}},
    {"inkSecondary", {72, 72, 77}, {209, 209, 214}},
    {"inkTertiary", {99, 99, 104}, {161, 161, 166}},
    {"accent", {10, 108, 240}, {10, 98, 216}},
    {"accentText", {10, 95, 208}, {108, 178, 255}},
    {"accentTint", {10, 108, 240, 0.12}, {64, 156, 255, 0.2}},
    {"glyphSelected", {10, 108, 240}, {77, 163, 255}},
    {"hairline", black(0.08), white(0.09)},
    {"controlFill", black(0.055), white(0.08)},
    {"windowBackground", {251, 251, 253}, {28, 28, 31}},
    {"sidebarBackground", white(), {43, 43, 46}},
    {"rowSelected", black(0.07), white(0.1)},
    {"rowHover", black(0.035), white(0.05)},
    {"orange", {255, 149, 0}, {255, 159, 10}},
    {"green", {52, 199, 89}, {48, 209, 88}},
    {"greenText", {31, 122, 55}, {76, 217, 100}},
    {"greenTint", {52, 199, 89, 0.13}, {48, 209, 88, 0.18}},
    {"red", {215, 0, 21}, {255, 69, 58}},
    {"segmentSelected", white(), {74, 74, 80}},
    {"capsuleFill", white(0.8), white(0.08)},
    {"capsuleStroke", black(0.1), white(0.1)},
    {"editorFill", white(), white(0.05)},
    {"editorStroke", black(0.14), white(0.14)},
    {"focusTint", {10, 108, 240, 0.16}, {64, 156, 255, 0.28}},
    {"wellFill", black(0.025), white(0.04)},
    {"cardFill", white(), {42, 42, 45}},
    {"cardStroke", black(0.1), white(0.1)},
    {"pictureWell", {244, 245, 248}, white(0.05)},
    {"glyphMuted", {174, 174, 178}, {110, 110, 115}},
    {"settingsBackground", {244, 244, 247}, {30, 30, 33}},
    {"groupFill", white(), white(0.06)},
    {"groupStroke", black(0.08), white(0.08)},
    {"strokeSoft", black(0.06), white(0.08)},
    {"keyCapFill", {242, 242, 245}, white(0.12)},
    {"buttonFill", white(), white(0.1)},
    {"buttonStroke", black(0.16), white(0.14)},
    {"glyphSoft", {168, 168, 173}, {99, 99, 102}},
    {"surfaceBackground", {251, 251, 253}, {31, 31, 34}},
    {"strokeStrong", black(0.16), white(0.2)},
    {"shadeStrong", black(0.4), white(0.45)},
};

TEST(AppStyle, EveryColourInBothAppearances)
{
    // The loop below indexes both tables with the same i, so a difference in length has to end the
    // test here.
    ASSERT_EQ(AppStyle::colorTokens().size(), std::size(colourRows));
    std::set<QString> names;
    for (size_t i = 0; i < std::size(colourRows); ++i) {
        const ColourRow &row = colourRows[i];
        const auto &token = AppStyle::colorTokens()[i];
        // Order is part of the contract: a token inserted in the middle of one table alone makes
        // the rows after it fail too.
        EXPECT_EQ(token.name, QLatin1StringView(row.name)) << "order at " << i;
        names.insert(token.name);
        // rgba() packs each channel into 8 bits, so both sides are compared at that precision and
        // smaller differences in alpha do not count.
        EXPECT_EQ(token.color.light.rgba(), row.light.color().rgba()) << row.name;
        EXPECT_EQ(token.color.dark.rgba(), row.dark.color().rgba()) << row.name;
    }
    // The set drops repeats: with 40 rows, two tokens of the same name would leave 39.
    EXPECT_EQ(names.size(), std::size(colourRows));
    // This name belongs to GlassStyle, where the same colour is AppStyle's ink. A name the table
    // lacks gives an empty optional, not a default colour.
    EXPECT_FALSE(AppStyle::color(u"primaryText"));
}

TEST(AppStyle, SharedRolesAreThePanelsOwnColours)
{
    // AppStyle's name comes first and GlassStyle's second. They mostly differ: accentTint here is
    // accentFill there.
    const std::pair<QString, QString> shared[] = {
        {u"ink"_s, u"primaryText"_s},   {u"inkSecondary"_s, u"secondaryText"_s}, {u"inkTertiary"_s, u"tertiaryText"_s},
        {u"accent"_s, u"accent"_s},     {u"accentText"_s, u"accentText"_s},      {u"accentTint"_s, u"accentFill"_s},
    };
    for (const auto &[library, panel] : shared)
        EXPECT_EQ(AppStyle::color(library), app::GlassStyle::color(panel)) << library.toStdString();
}

TEST(AppStyle, SelectionAndFocusTintsDifferOnlyInOpacity)
{
    const auto selection = AppStyle::color(u"accentTint");
    const auto focus = AppStyle::color(u"focusTint");
    ASSERT_TRUE(selection && focus);
    // rgb() leaves the alpha out, so these two lines compare the base colour alone; the opacities
    // are checked separately below.
    EXPECT_EQ(selection->light.rgb(), focus->light.rgb());
    EXPECT_EQ(selection->dark.rgb(), focus->dark.rgb());
    // The tolerance covers the rounding of a stored alpha but asks for more than 8 bits: 0.12
    // rounded to 31/255 would be about 0.1216 and fail.
    EXPECT_NEAR(selection->light.alphaF(), 0.12, 1e-3);
    EXPECT_NEAR(focus->light.alphaF(), 0.16, 1e-3);
    EXPECT_NEAR(selection->dark.alphaF(), 0.2, 1e-3);
    EXPECT_NEAR(focus->dark.alphaF(), 0.28, 1e-3);
}

TEST(AppStyle, FontsTakeTheirSizeAndWeight)
{
    struct FontRow {
        const char *name;
        int pixelSize; // half sizes round up to whole pixels
        QFont::Weight weight;
    };
    const FontRow rows[] = {
        {"sectionFont", 11, QFont::DemiBold},    {"countFont", 12, QFont::Normal},
        {"titleFont", 15, QFont::Bold},          {"subtitleFont", 12, QFont::Normal},
        {"groupFont", 12, QFont::Bold},          {"rowTitleFont", 14, QFont::DemiBold},
        {"rowDetailFont", 12, QFont::Normal},    {"detailTitleFont", 24, QFont::Bold},
        {"detailBodyFont", 13, QFont::Normal},   {"infoSmallFont", 13, QFont::Normal},
        {"infoFont", 13, QFont::Normal},         {"buttonFont", 13, QFont::Medium},
        {"buttonKeyFont", 12, QFont::Medium},    {"cardTitleFont", 13, QFont::DemiBold},
        {"cardDetailFont", 12, QFont::Normal},
    };
    // Fonts are looked up by name, so their order is free. Equal counts together with every row
    // being found mean that no token is left without an expected size and weight.
    ASSERT_EQ(AppStyle::fontTokens().size(), std::size(rows));
    for (const FontRow &row : rows) {
        const std::optional<QFont> font = AppStyle::font(QString::fromLatin1(row.name));
        ASSERT_TRUE(font) << row.name;
        EXPECT_EQ(font->pixelSize(), row.pixelSize) << row.name;
        EXPECT_EQ(font->weight(), row.weight) << row.name;
    }
    // The design is a field of the token, not something the size and weight checks above would
    // notice, so it is read from the table itself.
    const auto count = std::ranges::find_if(AppStyle::fontTokens(), [](const auto &t) { return t.name == "countFont"_L1; });
    EXPECT_EQ(count->design, app::StyleFontDesign::digits);
}

// What views read follows the appearance the engine was given, and a window may draw the other
// one through the override.
TEST(AppStyle, ViewsReadTheAppearancesValues)
{
    // Declared before the engine so that it is destroyed after it: install hands the engine's
    // module a pointer to this object.
    kit::HouseAppearance appearance{nullptr};
    // Fixes the starting appearance, so the expected values do not hang on the desktop's own
    // theme.
    appearance.setPreference(kit::HouseAppearancePreference::light);
    QQmlEngine engine;
    app::CommonQmlModule::install(engine, &appearance);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Pellmar.Common\nQtObject {\n"
                      "  property color ink: AppStyle.ink\n"
                      "  property color fill: AppStyle.sidebarBackground\n"
                      "  property font title: AppStyle.titleFont\n"
                      "  property color board: AppStyle.pinboardColour(\"teal\")\n"
                      "  function drawLight() { AppStyle.setIsDark(false) }\n}\n",
                      QUrl(u"qrc:/AppStyleTest.qml"_s));
    // create() returns null when the source fails to compile, and the error text then says why.
    // The caller owns the object it returns.
    std::unique_ptr<QObject> view(component.create());
    ASSERT_TRUE(view) << component.errorString().toStdString();
    EXPECT_EQ(view->property("ink").value<QColor>(), QColor(29, 29, 31));
    EXPECT_EQ(view->property("fill").value<QColor>(), QColor(Qt::white));
    EXPECT_EQ(view->property("title").value<QFont>().weight(), QFont::Bold);
    EXPECT_EQ(view->property("board").value<QColor>(), QColor(48, 166, 198));

    // No events are processed between the switch and the checks, so the bindings must have re-run
    // by the time setPreference returns.
    appearance.setPreference(kit::HouseAppearancePreference::dark);
    EXPECT_EQ(view->property("ink").value<QColor>(), QColor(245, 245, 247));
    EXPECT_EQ(view->property("fill").value<QColor>(), QColor(43, 43, 46));

    // The preference is still dark here. The override alone brings ink back from 245, 245, 247 to
    // its light value, and the binding has to notice that as well.
    ASSERT_TRUE(QMetaObject::invokeMethod(view.get(), "drawLight"));
    EXPECT_EQ(view->property("ink").value<QColor>(), QColor(29, 29, 31));
}

} // namespace
