#include "kit/house/qml/HouseMotionQml.h"

namespace kit {

HouseMotionCurveQml::HouseMotionCurveQml(const PellmarSpring &spring, QObject *parent)
    : QObject(parent), m_spring(spring), m_easing(spring.easingCurve()), m_duration(spring.durationMs())
{
}

// The curves are children of the singleton, so they live as long as the engine that shows them.
HouseMotionQml::HouseMotionQml(QObject *parent)
    : QObject(parent),
      m_quick(new HouseMotionCurveQml(PellmarMotion::quick(), this)),
      m_standard(new HouseMotionCurveQml(PellmarMotion::standard(), this)),
      m_bouncy(new HouseMotionCurveQml(PellmarMotion::bouncy(), this)),
      m_smooth(new HouseMotionCurveQml(PellmarMotion::smooth(), this)),
      m_slow(new HouseMotionCurveQml(PellmarMotion::slow(), this))
{
}

} // namespace kit
