#include "kit/house/geometry/HouseStepDotsLayout.h"

#include <QCoreApplication>

namespace kit {

QString HouseStepDotsLayout::accessibleLabel() const
{
    // One key with two numbers, so a translation can order them as its language needs.
    return QCoreApplication::translate("HouseStepDots", "Step %1 of %2")
        .arg(QString::number(index + 1), QString::number(count));
}

} // namespace kit
