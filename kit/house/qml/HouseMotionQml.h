#pragma once

#include "kit/house/PellmarMotion.h"

#include <QEasingCurve>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kit {

// One spring for Qt Quick animations:
//   NumberAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
// A view whose animated values show no change below some step ends the spring there:
//   duration: PellmarMotion.quick.durationWithin(step); easing: PellmarMotion.quick.easingWithin(step)
class HouseMotionCurveQml final : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QEasingCurve easing READ easing CONSTANT)
    Q_PROPERTY(int duration READ duration CONSTANT)
    Q_PROPERTY(double response READ response CONSTANT)
    Q_PROPERTY(double dampingFraction READ dampingFraction CONSTANT)
public:
    HouseMotionCurveQml(const PellmarSpring &spring, QObject *parent);

    QEasingCurve easing() const { return m_easing; }
    int duration() const { return m_duration; }
    double response() const { return m_spring.response; }
    double dampingFraction() const { return m_spring.dampingFraction; }

    // The same spring ended once it is within `tolerance` (a fraction of the whole change) of
    // its target, rather than within the general settling band.
    Q_INVOKABLE int durationWithin(double tolerance) const { return m_spring.durationMs(tolerance); }
    Q_INVOKABLE QEasingCurve easingWithin(double tolerance) const { return m_spring.easingCurve(tolerance); }

private:
    PellmarSpring m_spring;
    QEasingCurve m_easing;
    int m_duration;
};

// The shared springs for views: PellmarMotion.quick, .standard, .bouncy, .smooth, .slow.
class HouseMotionQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PellmarMotion)
    QML_SINGLETON
    Q_PROPERTY(kit::HouseMotionCurveQml *quick READ quick CONSTANT)
    Q_PROPERTY(kit::HouseMotionCurveQml *standard READ standard CONSTANT)
    Q_PROPERTY(kit::HouseMotionCurveQml *bouncy READ bouncy CONSTANT)
    Q_PROPERTY(kit::HouseMotionCurveQml *smooth READ smooth CONSTANT)
    Q_PROPERTY(kit::HouseMotionCurveQml *slow READ slow CONSTANT)
public:
    explicit HouseMotionQml(QObject *parent = nullptr);

    HouseMotionCurveQml *quick() const { return m_quick; }
    HouseMotionCurveQml *standard() const { return m_standard; }
    HouseMotionCurveQml *bouncy() const { return m_bouncy; }
    HouseMotionCurveQml *smooth() const { return m_smooth; }
    HouseMotionCurveQml *slow() const { return m_slow; }

private:
    HouseMotionCurveQml *m_quick;
    HouseMotionCurveQml *m_standard;
    HouseMotionCurveQml *m_bouncy;
    HouseMotionCurveQml *m_smooth;
    HouseMotionCurveQml *m_slow;
};

} // namespace kit
