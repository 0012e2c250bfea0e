/*
 * Loads the kit's QML views into a real window and checks them from outside: by grabbed pixels, by
 * mouse clicks, by their properties and through the accessibility interfaces. A test passes a
 * piece of QML to load(), which builds it, attaches it to the window and keeps it alive until the
 * fixture ends. Colours are compared with the kit's C++ palette blended over the window's
 * background, and positions with worked numbers. Changes that are animated are waited for, the
 * rest are read at once.
 */
#include "kit/house/House.h"
#include "kit/house/HouseAppearance.h"
#include "kit/house/HouseGlassMaterial.h"
#include "kit/house/PellmarMotion.h"
#include "kit/house/qml/HouseQmlModule.h"
#include "tests/support/PixelChecks.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include <QEasingCurve>
#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSGRendererInterface>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using kit::HouseScheme;

namespace {

// The module's views in a real window, rendered in software so the test needs no GPU.
class HouseViewsTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first window is made. The window is a fixture
    // member, built anew for each test, so SetUp would be too late.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void SetUp() override
    {
        kit::HouseQmlModule::install(engine, &appearance);
        appearance.setPreference(kit::HouseAppearancePreference::light);
        window.resize(400, 200);
        window.setColor(background);
    }

    // Builds `body` (QML after the imports) into the window and shows it.
    QObject *load(const QString &body)
    {
        // The component can go when load() returns; the object it created lives on in m_roots.
        QQmlComponent component(&engine);
        component.setData(("import QtQuick\nimport Pellmar.House\n"_L1 + body).toUtf8(), QUrl(u"qrc:/HouseViewsTest.qml"_s));
        QObject *created = component.create();
        if (!created) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // setParentItem below sets the visual parent and not the owner, so the object is kept
        // here. An object that is not an item, such as an animation, is kept but not placed in the
        // window.
        m_roots.emplace_back(created);
        if (auto *item = qobject_cast<QQuickItem *>(created))
            item->setParentItem(window.contentItem());
        window.show();
        return created;
    }

    // Searches the whole tree below root by objectName and gives null if nothing matches, which
    // callers check before use.
    static QQuickItem *child(QObject *root, const char *name)
    {
        return root->findChild<QQuickItem *>(QString::fromLatin1(name));
    }

    QImage grab()
    {
        // Lets pending events, such as the window being shown, take effect before the frame is
        // drawn.
        QCoreApplication::processEvents();
        return window.grabWindow();
    }

    void click(QPointF at) { QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, at.toPoint()); }

    // The picture's left half, from (10, 10) to (180, 190), is the same as the one 200 to its
    // right, and something was drawn there.
    void expectLeftDrawnAsRight(const QImage &image) const
    {
        // Counts pixels that differ from the background, since two empty halves would also be
        // equal. The area is 170 pixels wide, so more than one full row's worth must be drawn.
        int lit = 0;
        for (int y = 10; y < 190; ++y) {
            for (int x = 10; x < 180; ++x) {
                // ASSERT leaves at the first difference, which avoids up to 30600 failure
                // messages.
                ASSERT_EQ(image.pixel(x, y), image.pixel(x + 200, y)) << x << ", " << y;
                lit += image.pixelColor(x, y) != background ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 170);
    }

    // A colour with three unequal channels, neither light nor dark, so a blended white or black
    // layer shows and a swapped channel would too.
    const QColor background = QColor(0x80, 0x60, 0x40);
    kit::HouseAppearance appearance{nullptr};
    QQmlEngine engine;
    QQuickWindow window;

private:
    // Declared last and so destroyed first: the loaded objects go while their window and engine
    // still exist.
    std::vector<std::unique_ptr<QObject>> m_roots;
};

using testenv::composite;
using testenv::expectPixel;

} // namespace

TEST_F(HouseViewsTest, ModuleFillFollowsStateAndAppearance)
{
    QObject *module = load(u"HouseModule { x: 20; y: 20; width: 200; height: 120; radius: 12; lifted: false }"_s);
    ASSERT_TRUE(module);
    const struct {
        const char *name;
        bool hovering;
        bool pressed;
        const kit::HouseDynamicColor &fill;
    } states[] = {
        {"rest", false, false, kit::House::moduleFill()},
        {"hover", true, false, kit::House::moduleFillHover()},
        {"pressed", false, true, kit::House::moduleFillPressed()},
        {"pressed wins over hover", true, true, kit::House::moduleFillPressed()},
    };
    // The same object is kept through both schemes and the four states, so this also checks that
    // its fill follows changes made after it was built.
    for (const HouseScheme scheme : {HouseScheme::light, HouseScheme::dark}) {
        appearance.setPreference(scheme == HouseScheme::dark ? kit::HouseAppearancePreference::dark
                                                             : kit::HouseAppearancePreference::light);
        for (const auto &state : states) {
            SCOPED_TRACE(std::string(state.name) + (scheme == HouseScheme::dark ? " dark" : " light"));
            module->setProperty("hovering", state.hovering);
            module->setProperty("pressed", state.pressed);
            // The point is well inside the module, which spans 20 to 220 across and 20 to 140
            // down, away from its edges and rounded corners.
            expectPixel(grab(), {120, 90}, composite(background, {state.fill.resolve(scheme)}));
        }
    }
}

TEST_F(HouseViewsTest, GlassLayersMatchThePaletteInBothAppearances)
{
    QObject *glass = load(u"HouseGlass { x: 20; y: 20; width: 200; height: 120; radius: 16; shadow: false }"_s);
    ASSERT_TRUE(glass);
    QQuickItem *shadow = child(glass, "shadow");
    ASSERT_TRUE(shadow);
    EXPECT_FALSE(shadow->isVisible());
    for (const HouseScheme scheme : {HouseScheme::light, HouseScheme::dark}) {
        SCOPED_TRACE(scheme == HouseScheme::dark ? "dark" : "light");
        appearance.setPreference(scheme == HouseScheme::dark ? kit::HouseAppearancePreference::dark
                                                             : kit::HouseAppearancePreference::light);
        // In the middle of the glass the background shows through three layers: frost, depth and
        // tint.
        const QColor expected = composite(background, {kit::HouseGlassMaterial::frostFill(scheme),
                                                       kit::House::glassDepth().resolve(scheme),
                                                       kit::House::glassTint().resolve(scheme)});
        const QImage image = grab();
        expectPixel(image, {120, 90}, expected);
        // In dark the highlight brightens the top edge; half-way down the side only the rim is
        // left. (In light both are white already.)
        if (scheme == HouseScheme::dark) {
            // Compares the glass's first row with its left-most column; the margin of 8 keeps a
            // tiny rounding difference from passing as a highlight.
            EXPECT_GT(image.pixelColor(120, 20).lightness(), image.pixelColor(20, 80).lightness() + 8);
        }
    }
    glass->setProperty("shadow", true);
    EXPECT_TRUE(shadow->isVisible());
}

// A highlight cut to the top of its outline, where its line shows, draws the very pixels of one
// as tall as the outline: below the fade there was nothing to draw.
TEST_F(HouseViewsTest, TopEdgeHighlightCutToItsFadeDrawsTheSame)
{
    // The right one is ceil(180 × 0.4333) + 1 = 79 tall against 180 on the left, while
    // outlineHeight keeps the outline at 180. They stand 200 apart, the distance that
    // expectLeftDrawnAsRight compares.
    ASSERT_TRUE(load(uR"(
Item {
    width: 400; height: 200
    TopEdgeHighlight { x: 10; y: 10; width: 170; height: 180; radius: 26; fadeEnd: 0.4333; color: "white" }
    TopEdgeHighlight {
        x: 210; y: 10; width: 170; height: Math.ceil(180 * fadeEnd) + 1; outlineHeight: 180
        radius: 26; fadeEnd: 0.4333; color: "white"
    }
}
)"_s));
    expectLeftDrawnAsRight(grab());
}

// The line is kept as drawn from frame to frame: one that changes its size, radius, fade and
// colour draws as one made with them.
TEST_F(HouseViewsTest, TopEdgeHighlightDrawsAgainWhenItsLookChanges)
{
    QObject *root = load(uR"(
Item {
    width: 400; height: 200
    TopEdgeHighlight { objectName: "changing"; x: 10; y: 10; width: 120; height: 60; radius: 8; fadeEnd: 0.9; color: "black" }
    TopEdgeHighlight { x: 210; y: 10; width: 170; height: 180; radius: 26; fadeEnd: 0.4333; color: "white" }
}
)"_s);
    ASSERT_TRUE(root);
    QQuickItem *changing = child(root, "changing");
    ASSERT_TRUE(changing);
    // Draws the old look once. Without this frame the changes would come before the first drawing
    // and there would be no kept line to replace.
    grab();
    for (const auto &[name, value] : std::initializer_list<std::pair<const char *, QVariant>>{
             {"width", 170}, {"height", 180}, {"radius", 26}, {"fadeEnd", 0.4333}, {"color", QColor(Qt::white)}})
        changing->setProperty(name, value);
    expectLeftDrawnAsRight(grab());
}

TEST_F(HouseViewsTest, SliderWritesWhereItIsPressedUnlessDisabled)
{
    QObject *slider = load(u"HouseSlider { x: 10; y: 10; width: 222; from: 0; to: 10; value: 5 }"_s);
    ASSERT_TRUE(slider);
    QQuickItem *knob = child(slider, "knob");
    ASSERT_TRUE(knob);
    // The knob's centre is at 111, so its left edge is at 100.
    EXPECT_DOUBLE_EQ(knob->x(), 100);

    click({10, 20});
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 0);
    EXPECT_DOUBLE_EQ(knob->x(), 0);
    // 221 is the last whole pixel inside the 222 wide slider. It lies past the knob's travel,
    // which ends at 211, so the value is clamped to 10.
    click({10 + 221, 20});
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 10);
    // Half-way along the knob's travel, with no snapping on the way.
    click({10 + 11 + 100, 20});
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 5);
    // 33 / 200 × 10 = 1.65.
    click({10 + 11 + 33, 20});
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 1.65);

    slider->setProperty("enabled", false);
    // On an enabled slider this click would give (200 - 11) / 200 × 10 = 9.45.
    click({10 + 200, 20});
    EXPECT_DOUBLE_EQ(slider->property("value").toDouble(), 1.65);

    // A value outside the range is drawn at the end of the track and left as it is.
    slider->setProperty("value", 42);
    EXPECT_DOUBLE_EQ(knob->x(), 200);
    EXPECT_EQ(slider->property("value").toDouble(), 42);
}

TEST_F(HouseViewsTest, SwitchTogglesOncePerClickAndSlidesItsKnob)
{
    QObject *toggle = load(u"HouseSwitch { x: 10; y: 10; title: \"Sound\" }"_s);
    ASSERT_TRUE(toggle);
    QQuickItem *knob = child(toggle, "knob");
    ASSERT_TRUE(knob);
    EXPECT_DOUBLE_EQ(knob->x() + knob->width() / 2, 12);

    // The switch starts at (10, 10), so this is its point (20, 12), the middle of the capsule.
    click({30, 22});
    EXPECT_TRUE(toggle->property("isOn").toBool());
    // isOn changes at once but the knob slides, so its final centre, 40 - 12 = 28, is waited for.
    EXPECT_TRUE(QTest::qWaitFor([knob] { return knob->x() + knob->width() / 2 == 28; }, 2000));
    click({30, 22});
    EXPECT_FALSE(toggle->property("isOn").toBool());
    // The corner outside the capsule is not part of the switch.
    click({11, 11});
    EXPECT_FALSE(toggle->property("isOn").toBool());
}

TEST_F(HouseViewsTest, StepDotsShowTheCurrentStepWide)
{
    QObject *dots = load(u"HouseStepDots { x: 10; y: 10; count: 3; index: 1 }"_s);
    ASSERT_TRUE(dots);
    // Picks the dots out of the child items by their height of 6 and passes over other children.
    const auto widths = [dots] {
        QList<double> result;
        for (QQuickItem *item : qobject_cast<QQuickItem *>(dots)->childItems())
            if (qobject_cast<QQuickItem *>(item) && item->height() == 6)
                result.append(item->width());
        return result;
    };
    EXPECT_EQ(widths(), (QList<double>{6, 18, 6}));
    dots->setProperty("index", 3);
    // No dot is current at index 3 of 3. The wide dot shrinks over time, hence the wait; a changed
    // count is read at once below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return widths() == QList<double>{6, 6, 6}; }, 2000));
    dots->setProperty("count", 0);
    EXPECT_TRUE(widths().isEmpty());
    dots->setProperty("count", -4);
    EXPECT_TRUE(widths().isEmpty());
}

TEST_F(HouseViewsTest, AnimationsTakeTheSpringsCurveAndDuration)
{
    QObject *animation = load(u"NumberAnimation { duration: PellmarMotion.quick.duration; "
                              "easing: PellmarMotion.quick.easing }"_s);
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->property("duration").toInt(), kit::PellmarMotion::quick().durationMs());
    const QEasingCurve easing = animation->property("easing").value<QEasingCurve>();
    EXPECT_EQ(easing.type(), QEasingCurve::BezierSpline);
    // Compares the curve at progress 0.3 with the spring at the matching time, 0.3 × 0.294 =
    // 0.0882. A Bézier curve need not meet the spring exactly, so 0.01 is allowed.
    EXPECT_NEAR(easing.valueForProgress(0.3), kit::PellmarMotion::quick().position(0.3 * 0.294), 0.01);
}

TEST_F(HouseViewsTest, AssistiveTechnologyReadsAndAdjustsTheControls)
{
    QObject *form = load(u"Row { HouseSwitch { objectName: \"switch\"; title: \"Sound\" } "
                         "HouseSlider { objectName: \"slider\"; title: \"Volume\"; width: 100; from: 0; to: 5; value: 2.4 } "
                         "HouseStepDots { objectName: \"dots\"; count: 0; index: 0 } }"_s);
    ASSERT_TRUE(form);
    QAccessible::setActive(true);
    // A failed ASSERT returns early, and the guard switches accessibility off on that path as
    // well.
    const auto inactive = qScopeGuard([] { QAccessible::setActive(false); });
    const auto accessible = [form](const char *name) {
        return QAccessible::queryAccessibleInterface(child(form, name));
    };

    QAccessibleInterface *toggle = accessible("switch");
    ASSERT_TRUE(toggle);
    EXPECT_EQ(toggle->text(QAccessible::Name), u"Sound"_s);
    EXPECT_EQ(toggle->text(QAccessible::Description), u"Off"_s);
    ASSERT_TRUE(toggle->actionInterface());
    // Toggles through the interface, with no mouse event, and the description has to follow the
    // new state.
    toggle->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_TRUE(child(form, "switch")->property("isOn").toBool());
    EXPECT_EQ(toggle->text(QAccessible::Description), u"On"_s);

    QAccessibleInterface *slider = accessible("slider");
    ASSERT_TRUE(slider);
    EXPECT_EQ(slider->text(QAccessible::Name), u"Volume"_s);
    EXPECT_EQ(slider->text(QAccessible::Description), u"2"_s);
    ASSERT_TRUE(slider->actionInterface());
    // Adjusting is not gated by the enabled flag, only dragging is.
    child(form, "slider")->setEnabled(false);
    slider->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    // One step is 5 / 20 = 0.25, so 2.4 becomes 2.65, and the description rounds that to 3.
    EXPECT_DOUBLE_EQ(child(form, "slider")->property("value").toDouble(), 2.65);
    EXPECT_EQ(slider->text(QAccessible::Description), u"3"_s);
    // Thirty steps make 7.5, far more than 2.65, so the value has to stop at the lower end.
    for (int i = 0; i < 30; ++i)
        slider->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_DOUBLE_EQ(child(form, "slider")->property("value").toDouble(), 0);

    QAccessibleInterface *dots = accessible("dots");
    ASSERT_TRUE(dots);
    EXPECT_EQ(dots->text(QAccessible::Name), u"Step 1 of 0"_s);
}
