#pragma once

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace kit {

// The welcome base's maths and timings for its views to bind to.
class HouseWelcomeQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HouseWelcome)
    QML_SINGLETON
    Q_PROPERTY(double duration READ duration CONSTANT)
    Q_PROPERTY(double fade READ fade CONSTANT)
    // The welcome curve for Easing.Bezier: two control points and the end point.
    Q_PROPERTY(QVariantList bezierCurve READ bezierCurve CONSTANT)
    Q_PROPERTY(double headerHeight READ headerHeight CONSTANT)
    Q_PROPERTY(double footerHeight READ footerHeight CONSTANT)
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT)
public:
    using QObject::QObject;

    double duration() const;
    double fade() const;
    QVariantList bezierCurve() const;
    double headerHeight() const;
    double footerHeight() const;
    double cornerRadius() const;

    Q_INVOKABLE QRectF stageContent(QSizeF bounds, QSizeF held) const;
    Q_INVOKABLE QRectF stageAccessory(QSizeF size) const;
    // A label's width: natural, but at least `minimum` when it is a number (negative as 0).
    Q_INVOKABLE double labelWidth(double natural, const QVariant &minimum) const;
    // The step transition: `shift` true, false or undefined (none). Each half is a map of
    // delay, duration (seconds), offsetY and curve ("easeOut" or "welcome").
    Q_INVOKABLE QVariantMap stepTransition(const QVariant &shift, bool reduceMotion) const;
};

} // namespace kit
