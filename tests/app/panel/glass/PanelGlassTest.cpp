#include "app/panel/glass/PanelGlassShadow.h"
#include "app/panel/window/PanelQmlModule.h"
#include "app/common/style/GlassStyle.h"

#include "kit/house/HouseAppearance.h"

#include "tests/app/panel/PreviewViewTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPainterPath>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScopeGuard>
#include <QTest>

#include <memory>

#include <dlfcn.h>

using namespace Qt::StringLiterals;

namespace {

const QColor grey(0x80, 0x80, 0x80);

bool near(QColor a, QColor b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

int brightness(QColor c) { return c.red() + c.green() + c.blue(); }

// A 300 × 240 card of radius 26 at (150, 40) over flat grey, with a MouseArea beneath it.
class PanelGlassTest : public previewtest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        window.resize(600, 400);
    }

    QQuickItem *load(bool translucent)
    {
        return loadSource(uR"(
import QtQuick
import Pellmar.Panel
Item {
    width: 600; height: 400
    property int clicks: 0
    MouseArea { anchors.fill: parent; onClicked: parent.clicks += 1 }
    PanelGlass { x: 150; y: 40; width: 300; height: 240; cornerRadius: 26; translucent: %1 }
}
)"_s.arg(translucent ? u"true"_s : u"false"_s));
    }
};

TEST_P(PanelGlassTest, CardOverGrey)
{
    QQuickItem *root = load(true);
    ASSERT_TRUE(root);
    const QImage image = window.grabWindow();

    // Inside: no dark fill from the shadow's shapes; the card is lighter (light) or at least
    // not black (dark) — the tint over the House material.
    const QColor inside = image.pixelColor(300, 120);
    EXPECT_GT(brightness(inside), dark() ? 60 : brightness(grey)) << inside.name().toStdString();

    // Below the card the shadow darkens the grey.
    const QColor below = image.pixelColor(300, 280 + 28);
    EXPECT_LT(brightness(below), brightness(grey) - 3) << below.name().toStdString();
    EXPECT_LT(brightness(image.pixelColor(140, 160)), brightness(grey) - 3);
    // It ends where it fades out: under the card and to its side.
    const int out = app::PanelGlassShadow::margin();
    EXPECT_TRUE(near(image.pixelColor(300, 280 + out + 1), grey, 0));
    EXPECT_TRUE(near(image.pixelColor(150 - out - 1, 160), grey, 0));

    // Far away the grey is untouched.
    EXPECT_TRUE(near(image.pixelColor(10, 10), grey));

    // Clicks on the rim and on the shadow reach what lies beneath.
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 308));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(300, 120));
    EXPECT_EQ(root->property("clicks").toInt(), 3);
}

TEST_P(PanelGlassTest, OpaquePathHasNoShadow)
{
    ASSERT_TRUE(load(false));
    const QImage image = window.grabWindow();
    EXPECT_TRUE(near(image.pixelColor(300, 308), grey));
    QColor tint = token(u"glassTint");
    tint.setAlphaF(1);
    EXPECT_TRUE(near(image.pixelColor(300, 120), tint, 4)) << image.pixelColor(300, 120).name().toStdString();
}

// Without a compositor the window is shaped to its cards in whole pixels, a staircase at each
// corner, and what it leaves transparent the X server shows black. Every pixel of that shape is
// the card's own opaque tint: the rounded tint's soft corner left black steps inside it.
TEST_P(PanelGlassTest, AShapedWindowShowsNoBlackStepsAtTheCorners)
{
    window.setColor(Qt::black);
    ASSERT_TRUE(load(false));
    const QImage image = window.grabWindow();
    QColor tint = token(u"glassTint");
    tint.setAlphaF(1);
    const QRect card(150, 40, 300, 240);
    const int d = 52;
    QRegion shape(card.adjusted(26, 0, -26, 0));
    shape += card.adjusted(0, 26, 0, -26);
    for (const QPoint corner : {card.topLeft(), QPoint(card.right() - d + 1, card.top()),
                                QPoint(card.left(), card.bottom() - d + 1), QPoint(card.right() - d + 1, card.bottom() - d + 1)})
        shape += QRegion(QRect(corner, QSize(d, d)), QRegion::Ellipse);
    int dark = 0;
    for (const QRect &band : shape) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            for (int x = band.left(); x <= band.right(); ++x)
                dark += brightness(image.pixelColor(x, y)) < brightness(tint) / 2;
        }
    }
    EXPECT_EQ(dark, 0);
}

// A shadow hidden while the cards draw opaque is made only once it shows, and then shows whole.
TEST_P(PanelGlassTest, ShadowHiddenAtFirstDrawsWhenShown)
{
    QQuickItem *root = load(false);
    ASSERT_TRUE(root);
    EXPECT_TRUE(near(window.grabWindow().pixelColor(300, 308), grey));
    auto *shadow = root->findChild<QQuickItem *>(u"shadow"_s);
    ASSERT_TRUE(shadow && shadow->parentItem());
    shadow->parentItem()->setProperty("translucent", true);
    ASSERT_TRUE(shadow->isVisible());
    const QImage image = window.grabWindow();
    EXPECT_LT(brightness(image.pixelColor(300, 280 + 28)), brightness(grey) - 3);
    EXPECT_LT(brightness(image.pixelColor(140, 160)), brightness(grey) - 3);
}

// Without blur what lies behind the card shows through sharp: over black and over white the
// card's middle differs by under 6 %, so text behind it never competes with the panel's.
TEST_P(PanelGlassTest, WhatLiesBehindBarelyShowsThrough)
{
    QColor over[2];
    for (int i = 0; i < 2; ++i) {
        window.setColor(i == 0 ? Qt::black : Qt::white);
        ASSERT_TRUE(load(true));
        over[i] = window.grabWindow().pixelColor(300, 120);
    }
    const int most = int(0.06 * 255);
    EXPECT_LE(over[1].red() - over[0].red(), most) << over[0].name().toStdString() << " " << over[1].name().toStdString();
    EXPECT_LE(over[1].green() - over[0].green(), most);
    EXPECT_LE(over[1].blue() - over[0].blue(), most);
}

INSTANTIATE_TEST_SUITE_P(Appearances, PanelGlassTest,
                         ::testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

TEST(PanelGlassShadow, NothingInsideTheOutlineGrownByHalfAPoint)
{
    const QImage shadow = app::PanelGlassShadow::cardShadow(QSizeF(200, 100), 26, QColor(0, 0, 0, 115), QColor(0, 0, 0, 64));
    const int out = app::PanelGlassShadow::margin();
    EXPECT_EQ(shadow.size(), QSize(200 + 2 * out, 100 + 2 * out));
    EXPECT_EQ(qAlpha(shadow.pixel(out + 100, out + 50)), 0);
    EXPECT_EQ(qAlpha(shadow.pixel(out + 100, out + 99)), 0);
    EXPECT_GT(qAlpha(shadow.pixel(out + 100, out + 100 + 28)), 20);
    // The shadow has faded out before the image ends.
    for (int x = 0; x < shadow.width(); ++x)
        ASSERT_EQ(qAlpha(shadow.pixel(x, shadow.height() - 1)), 0) << x;
    for (int y = 0; y < shadow.height(); ++y)
        ASSERT_EQ(qAlpha(shadow.pixel(shadow.width() - 1, y)), 0) << y;
}

// The shadow drawn as a nine-patch, its middle row and column stretched, is the shadow blurred at
// the card's own size, pixel for pixel, also along a side too short to stretch.
class PanelGlassShadowTile : public ::testing::TestWithParam<QSize> {};

TEST_P(PanelGlassShadowTile, StretchesIntoTheShadowBlurredAtFullSize)
{
    const QSize card = GetParam();
    const QColor wide(0x1E, 0x1E, 0x46, 51);
    const QColor tight(0, 0, 0, 64);
    const QImage whole = app::PanelGlassShadow::cardShadow(card, 26, wide, tight);
    const app::PanelGlassShadow::Tile tile = app::PanelGlassShadow::tile(card, 26, wide, tight);
    // Where a pixel of the stretched patch comes from along one side.
    const auto from = [&](int at, int border, int length, int tileLength) {
        const int after = tileLength - border - 1;
        if (at < border)
            return at;
        if (at >= length - after)
            return at - (length - tileLength);
        return border;
    };
    int differing = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QRgb patched = tile.image.pixel(from(x, tile.border.width(), whole.width(), tile.image.width()),
                                                  from(y, tile.border.height(), whole.height(), tile.image.height()));
            differing += patched != whole.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0);
    // Kept for the next card of the same corners and colours.
    EXPECT_EQ(app::PanelGlassShadow::tile(card, 26, wide, tight).image.cacheKey(), tile.image.cacheKey());
}

INSTANTIATE_TEST_SUITE_P(Cards, PanelGlassShadowTile,
                         ::testing::Values(QSize(640, 420), QSize(300, 900), QSize(700, 60), QSize(120, 80)),
                         [](const ::testing::TestParamInfo<QSize> &card) { return std::to_string(card.param.width()) + "x" + std::to_string(card.param.height()); });

// The shadows blur their coverage alone, one byte a pixel: it must blur as the alpha of a
// premultiplied image of the same drawing does, pixel for pixel, also near the edges.
TEST(PanelGlassShadow, BlursACoverageAsTheAlphaOfAPremultipliedImage)
{
    QImage coverage(QSize(90, 70), QImage::Format_Alpha8);
    coverage.fill(0);
    {
        QPainter painter(&coverage);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 180));
        painter.drawPath(app::PanelGlassShadow::outline(QRectF(2, 10, 60, 55), 12, 0));
    }
    QImage premultiplied(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < coverage.height(); ++y) {
        for (int x = 0; x < coverage.width(); ++x)
            premultiplied.setPixel(x, y, qRgba(0, 0, 0, coverage.constScanLine(y)[x]));
    }
    app::PanelGlassShadow::blur(coverage, 8);
    app::PanelGlassShadow::blur(premultiplied, 8);
    int differing = 0;
    for (int y = 0; y < coverage.height(); ++y) {
        for (int x = 0; x < coverage.width(); ++x)
            differing += coverage.constScanLine(y)[x] != qAlpha(premultiplied.pixel(x, y)) ? 1 : 0;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_GT(coverage.constScanLine(35)[30], 100);
    EXPECT_GT(coverage.constScanLine(35)[65], 0);
    EXPECT_EQ(coverage.constScanLine(35)[89], 0);
}

struct TopEdgeFade {
    const char *name;
    double cornerRadius;
    double fadeEnd;
};

class PanelGlassTopEdge : public ::testing::TestWithParam<TopEdgeFade> {};

TEST_P(PanelGlassTopEdge, FadesFurtherOnRounderCards)
{
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    app::PanelQmlModule::install(engine, &appearance);
    QQmlComponent component(&engine);
    component.setData(u"import Pellmar.Panel\nPanelGlass { width: 300; height: 160; cornerRadius: %1 }"_s
                          .arg(GetParam().cornerRadius)
                          .toUtf8(),
                      QUrl(u"qrc:/PanelGlassTopEdge.qml"_s));
    const std::unique_ptr<QObject> glass(component.create());
    ASSERT_TRUE(glass) << component.errorString().toStdString();
    const auto *edge = glass->findChild<QQuickItem *>(u"topEdge"_s);
    ASSERT_TRUE(edge);
    EXPECT_NEAR(edge->property("fadeEnd").toDouble(), GetParam().fadeEnd, 1e-4);
    EXPECT_EQ(edge->property("radius").toDouble(), GetParam().cornerRadius);
}

INSTANTIATE_TEST_SUITE_P(Radii, PanelGlassTopEdge,
                         ::testing::Values(TopEdgeFade{"searchCard", 29, 0.4833}, TopEdgeFade{"resultsCard", 26, 0.4333},
                                           TopEdgeFade{"neverPastHalf", 90, 0.5}),
                         testenv::caseName);

} // namespace

// The card's content keeps to the rounded outline. The rounding needs shaders, so this runs on
// a real X display with OpenGL (Mesa's software rasteriser on a virtual display); the suite's
// name asks the test worlds for the display's OpenGL, which other suites go without.
TEST(PanelGlassOpenGLX11, ContentKeepsToTheRoundedOutline)
{
    // Mesa's software driver keeps a few allocations until exit and is unloaded before the
    // leak checker looks; kept loaded, they carry its name and scripts/lsan.supp can name them.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    // The other suites in this process render in software; they get back what they had.
    const auto restoreApi = qScopeGuard([api = QQuickWindow::graphicsApi()] { QQuickWindow::setGraphicsApi(api); });
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    app::PanelQmlModule::install(engine, &appearance);
    QQuickWindow window;
    window.resize(600, 400);
    window.setColor(grey);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Pellmar.Panel
Item {
    width: 600; height: 400
    PanelGlass {
        x: 150; y: 40; width: 300; height: 160; cornerRadius: 26
        Rectangle { anchors.fill: parent; color: "#ff0000" }
    }
}
)", QUrl(u"qrc:/PanelGlassOpenGLX11.qml"_s));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(root) << component.errorString().toStdString();
    root->setParentItem(window.contentItem());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Every display the tests make offers OpenGL through Mesa: without it this suite would
    // prove nothing, so a world that withheld it fails here rather than passing quietly.
    ASSERT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL)
        << "this suite drew without OpenGL";
    const QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    const auto red = [&](int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() - std::max(c.green(), c.blue());
    };
    // The content shows in the middle and along the straight edges …
    EXPECT_GT(red(300, 120), 150);
    EXPECT_GT(red(152, 120), 100);
    EXPECT_GT(red(300, 42), 100);
    // … but not in the corners of the card's square, outside the outline.
    for (const QPoint corner : {QPoint(152, 42), QPoint(447, 42), QPoint(152, 197), QPoint(447, 197)})
        EXPECT_LT(red(corner.x(), corner.y()), 40) << corner.x() << "," << corner.y();
    // Halfway along the corner's arc the outline is still inside the content.
    EXPECT_GT(red(150 + 26 - 18 + 3, 40 + 26 - 18 + 3), 100);
}
