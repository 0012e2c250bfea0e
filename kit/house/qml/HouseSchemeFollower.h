#pragma once

#include "kit/house/HouseScheme.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace kit {

// The base of the module's palette singletons: draws light or dark values after `isDark`,
// which follows the engine's appearance when one was installed and can be set otherwise.
class HouseSchemeFollower : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isDark READ isDark WRITE setIsDark NOTIFY isDarkChanged)
public:
    // Follows the appearance installed in `engine`, if any. Deliberately not default
    // constructible: the engine then makes the singletons through their `create`.
    explicit HouseSchemeFollower(QQmlEngine *engine);

    bool isDark() const { return m_isDark; }
    void setIsDark(bool isDark);
    HouseScheme scheme() const { return m_isDark ? HouseScheme::dark : HouseScheme::light; }


Q_SIGNALS:
    void isDarkChanged();

private:
    bool m_isDark = false;
};

} // namespace kit
