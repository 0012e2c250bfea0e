/*
 * Lets views ask for slider, switch and step dot numbers without doing the maths themselves. Calls
 * that need geometry build a small value from their arguments, ask it one question and drop it.
 * The object keeps no state, so calls may come in any order and a result rests on the arguments
 * alone, apart from the translated switch text. Step numbers arrive as doubles and pass through
 * wholeNumber before a layout sees them.
 */
#include "kit/house/qml/HouseControlsQml.h"

#include "kit/house/geometry/HouseSliderGeometry.h"
#include "kit/house/geometry/HouseStepDotsLayout.h"
#include "kit/house/geometry/HouseSwitchGeometry.h"

#include <QCoreApplication>

#include <cmath>
#include <limits>

namespace kit {

namespace {

HouseSliderGeometry slider(double lower, double upper, double width, double knob)
{
    // The fields are named because four doubles in the wrong order would still compile.
    return HouseSliderGeometry{.width = width, .knob = knob, .lower = lower, .upper = upper};
}

// Numbers from views are doubles; a step count or index that is not a whole 64-bit number
// stands for no step at all.
qint64 wholeNumber(double value)
{
    // This is 2^63, one more than the largest qint64, which a double cannot hold exactly. Hence
    // the uneven test: 2^63 is refused, while -2^63 fits and passes.
    constexpr double limit = 9223372036854775808.0;
    // Casting NaN, infinity or an out-of-range double to an integer is undefined in C++, so this
    // test must come before the cast.
    if (!std::isfinite(value) || value >= limit || value < -limit)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(value);
}

HouseStepDotsLayout steps(double index, double count)
{
    // The parameters come as index, count but the fields as count, index.
    return HouseStepDotsLayout{.count = wholeNumber(count), .index = wholeNumber(index)};
}

} // namespace

double HouseControlsQml::sliderKnobCenter(double value, double lower, double upper, double width, double knob) const
{
    return slider(lower, upper, width, knob).knobCenter(value);
}

double HouseControlsQml::sliderFillWidth(double value, double lower, double upper, double width, double knob) const
{
    return slider(lower, upper, width, knob).fillWidth(value);
}

QVariant HouseControlsQml::sliderValueForDrag(double x, double lower, double upper, double width, double knob) const
{
    // An empty optional becomes an invalid QVariant, which QML sees as undefined, so a view can
    // tell "nothing to write" from a value of 0.
    const std::optional<double> value = slider(lower, upper, width, knob).valueForDrag(x);
    return value ? QVariant(*value) : QVariant();
}

double HouseControlsQml::sliderIncremented(double value, double lower, double upper) const
{
    return slider(lower, upper, 0, 0).incremented(value);
}

double HouseControlsQml::sliderDecremented(double value, double lower, double upper) const
{
    return slider(lower, upper, 0, 0).decremented(value);
}

QString HouseControlsQml::sliderAccessibleValue(double value) const
{
    return HouseSliderGeometry::accessibilityValue(value);
}

double HouseControlsQml::switchKnobDiameter(double width, double height) const
{
    return HouseSwitchGeometry{.width = width, .height = height}.knobDiameter();
}

double HouseControlsQml::switchKnobX(bool isOn, double width, double height) const
{
    return HouseSwitchGeometry{.width = width, .height = height}.knobX(isOn);
}

bool HouseControlsQml::switchHits(double x, double y, double width, double height) const
{
    return HouseSwitchGeometry{.width = width, .height = height}.hits(x, y);
}

QString HouseControlsQml::switchAccessibleValue(bool isOn) const
{
    return isOn ? QCoreApplication::translate("HouseSwitch", "On") : QCoreApplication::translate("HouseSwitch", "Off");
}

// The cap is applied before the narrowing cast: a dot count of 3000000000 gives 2147483647, where
// a bare cast could turn negative.
int HouseControlsQml::stepDotCount(double count) const
{
    // A view cannot show more dots than a list model can hold.
    return static_cast<int>(std::min<qint64>(steps(0, count).dotCount(), std::numeric_limits<int>::max()));
}

bool HouseControlsQml::stepIsCurrent(double step, double index, double count) const
{
    // The step goes through the same conversion as the index, so the two are compared as whole
    // numbers.
    return steps(index, count).isCurrent(wholeNumber(step));
}

QString HouseControlsQml::stepLabel(double index, double count) const
{
    return steps(index, count).accessibleLabel();
}

} // namespace kit
