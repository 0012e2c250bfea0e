/*
 * Copies the engine's appearance into `isDark` at construction, then keeps it in step through a
 * signal connection.
 */
#include "kit/house/qml/HouseSchemeFollower.h"

#include "kit/house/HouseAppearance.h"
#include "kit/house/qml/HouseQmlModule.h"

#include <QQmlEngine>

namespace kit {

HouseSchemeFollower::HouseSchemeFollower(QQmlEngine *engine)
{
    if (!engine)
        return;
    // A property that was never set gives a null object here, which leaves the follower light.
    auto *appearance = qobject_cast<HouseAppearance *>(
        engine->property(HouseQmlModule::appearanceProperty).value<QObject *>());
    if (!appearance)
        return;
    m_isDark = appearance->isDark();
    // With `this` as context, the connection ends when the follower is destroyed.
    connect(appearance, &HouseAppearance::isDarkChanged, this,
            [this, appearance] { setIsDark(appearance->isDark()); });
}

void HouseSchemeFollower::setIsDark(bool isDark)
{
    if (m_isDark == isDark)
        return;
    m_isDark = isDark;
    Q_EMIT isDarkChanged();
}

} // namespace kit
