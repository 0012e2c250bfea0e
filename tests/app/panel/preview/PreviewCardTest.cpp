/*
 * Checks by pixel colour that a preview card clips its content and that its ring is drawn wholly
 * outside its edge. Each test renders a small QML scene through the fixture, grabs the window and
 * samples points just inside and just outside the card. The tests run in light and dark
 * appearance.
 */
#include "tests/support/CaseName.h"
#include "tests/app/panel/PreviewViewTestSupport.h"

using namespace Qt::StringLiterals;

namespace {

const QColor grey(0x80, 0x80, 0x80);
const QColor magenta(0xFF, 0x00, 0xFF);

// Compares each channel separately and ignores alpha; the tolerance absorbs rounding in blending.
bool near(QColor a, QColor b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance;
}

// A 200 × 140 card at (100, 80) over flat grey, holding magenta content that overflows it by
// 50 on every side.
class PreviewCardTest : public previewtest::ViewTest {
protected:
    // Loads a new scene on every call, so a test can grab one without the ring and one with it and
    // compare them.
    QImage grab(bool ring)
    {
        QQuickItem *root = loadSource(uR"(
import QtQuick
import Pellmar.Panel
Item {
    width: 480; height: 320
    PreviewCard {
        x: 100; y: 80; width: 200; height: 140
        ring: %1
        Rectangle { x: -50; y: -50; width: 300; height: 240; color: "#ff00ff" }
    }
}
)"_s.arg(ring ? u"true"_s : u"false"_s));
        EXPECT_TRUE(root);
        return window.grabWindow();
    }
};

TEST_P(PreviewCardTest, ContentIsClippedToTheCard)
{
    const QImage image = grab(false);
    EXPECT_TRUE(near(image.pixelColor(200, 150), magenta)) << image.pixelColor(200, 150).name().toStdString();
    // Nothing of the content, and no ring, past any edge.
    for (const QPoint outside : {QPoint(99, 150), QPoint(300, 150), QPoint(200, 79), QPoint(200, 220), QPoint(60, 40)})
        EXPECT_TRUE(near(image.pixelColor(outside), grey)) << outside.x() << "," << outside.y();
}

TEST_P(PreviewCardTest, RingLiesWhollyOutsideTheEdge)
{
    const QImage plain = grab(false);
    const QImage ringed = grab(true);
    // Inside the card nothing changes, up to its outermost pixels.
    for (const QPoint inside : {QPoint(100, 150), QPoint(299, 150), QPoint(200, 80), QPoint(200, 219), QPoint(200, 150)})
        EXPECT_EQ(ringed.pixelColor(inside), plain.pixelColor(inside)) << inside.x() << "," << inside.y();
    // The 3 points outside every edge carry the faint accent; beyond them the grey is untouched.
    QColor ring = token(u"accent");
    // Blends 14 % of the accent over 86 % of the grey. A channel of 255 gives 35.7 + 110.08,
    // rounded to 146; a channel of 0 gives 110.
    const auto over = [](double top, double bottom) { return int(std::lround(top * 0.14 + bottom * 0.86)); };
    ring = QColor(over(ring.red(), 0x80), over(ring.green(), 0x80), over(ring.blue(), 0x80));
    // Each point is the middle one of the three ring pixels on its side, such as 98 of 97 to 99,
    // which avoids softened borders.
    for (const QPoint edge : {QPoint(98, 150), QPoint(301, 150), QPoint(200, 78), QPoint(200, 221)})
        EXPECT_TRUE(near(ringed.pixelColor(edge), ring, 3)) << edge.x() << "," << edge.y() << " "
                                                          << ringed.pixelColor(edge).name().toStdString();
    // The first pixel past the ring on each side, such as 96 on the left and 303 on the right.
    for (const QPoint beyond : {QPoint(96, 150), QPoint(303, 150), QPoint(200, 76), QPoint(200, 223)})
        EXPECT_TRUE(near(ringed.pixelColor(beyond), grey)) << beyond.x() << "," << beyond.y();
}

INSTANTIATE_TEST_SUITE_P(Appearances, PreviewCardTest,
                         testing::Values(kit::HouseAppearancePreference::light, kit::HouseAppearancePreference::dark), testenv::caseName);

} // namespace
