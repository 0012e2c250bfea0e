/*
 * Exposes the welcome timings, metrics and layout functions to QML without holding state of its
 * own. Calls pass on to the plain C++ functions; the work done here is translating types, with
 * undefined or null becoming an absent optional and transitions becoming maps.
 */
#include "kit/welcome/qml/HouseWelcomeQml.h"

#include "kit/house/HouseWelcomeMetrics.h"
#include "kit/house/geometry/ButtonLabelFit.h"
#include "kit/welcome/HouseWelcomeMotion.h"
#include "kit/welcome/HouseWelcomeStageLayout.h"

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The keys and the two curve names are what views read as strings, so renaming one here breaks
// them without a compile error.
QVariantMap motionMap(const HouseWelcomeMotion::StepMotion &motion)
{
    const bool welcome = motion.easing == HouseWelcomeMotion::StepMotion::Easing::welcomeCurve;
    return {{u"delay"_s, motion.delay},
            {u"duration"_s, motion.duration},
            {u"offsetY"_s, motion.offsetY},
            {u"curve"_s, welcome ? u"welcome"_s : u"easeOut"_s}};
}

} // namespace

double HouseWelcomeQml::duration() const
{
    // In seconds, while Qt Quick animations count in milliseconds, so a view has to convert it.
    return HouseWelcomeMotion::duration;
}

double HouseWelcomeQml::fade() const
{
    return HouseWelcomeMotion::fade;
}

QVariantList HouseWelcomeQml::bezierCurve() const
{
    using namespace HouseWelcomeMotion;
    // The start point (0, 0) is implied, and the last pair must be 1, 1 for Qt to accept the
    // curve.
    return {curveX1, curveY1, curveX2, curveY2, 1.0, 1.0};
}

double HouseWelcomeQml::headerHeight() const
{
    // The band the stage's accessory sits in.
    return HouseWelcomeMetrics::tileSize;
}

double HouseWelcomeQml::footerHeight() const
{
    return HouseWelcomeMetrics::footerHeight;
}

double HouseWelcomeQml::cornerRadius() const
{
    return HouseWelcomeMetrics::cornerRadius;
}

QRectF HouseWelcomeQml::stageContent(QSizeF bounds, QSizeF held) const
{
    // With bounds 432 × 560 and held 500 × 600 the content is 500 × 600 at x = (432 − 500) / 2 =
    // −34.
    return HouseWelcomeStageLayout::content(bounds, held);
}

QRectF HouseWelcomeQml::stageAccessory(QSizeF size) const
{
    return HouseWelcomeStageLayout::accessory(size);
}

double HouseWelcomeQml::labelWidth(double natural, const QVariant &minimum) const
{
    bool isNumber = false;
    const double value = minimum.toDouble(&isNumber);
    // Undefined, null, text that is not a number and infinite values all count as no minimum.
    // Numeric text such as "120" converts and is used.
    const bool given = minimum.isValid() && !minimum.isNull() && isNumber && std::isfinite(value);
    return ButtonLabelFit::width(natural, given ? std::optional(value) : std::nullopt);
}

QVariantMap HouseWelcomeQml::stepTransition(const QVariant &shift, bool reduceMotion) const
{
    // Tested apart from the value, because false is a real choice (from above, offset −8) and must
    // not be taken for no shift (offset 0).
    const bool given = shift.isValid() && !shift.isNull();
    const HouseWelcomeMotion::StepTransition transition =
        HouseWelcomeMotion::stepTransition(given ? std::optional(shift.toBool()) : std::nullopt, reduceMotion);
    return {{u"insertion"_s, motionMap(transition.insertion)}, {u"removal"_s, motionMap(transition.removal)}};
}

} // namespace kit
