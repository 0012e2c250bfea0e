#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace kit {

// The maths of the House controls and step dots, for the module's views to bind to.
class HouseControlsQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HouseControls)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE double sliderKnobCenter(double value, double lower, double upper, double width, double knob) const;
    Q_INVOKABLE double sliderFillWidth(double value, double lower, double upper, double width, double knob) const;
    // The value a drag at `x` writes; undefined when there is none to write.
    Q_INVOKABLE QVariant sliderValueForDrag(double x, double lower, double upper, double width, double knob) const;
    Q_INVOKABLE double sliderIncremented(double value, double lower, double upper) const;
    Q_INVOKABLE double sliderDecremented(double value, double lower, double upper) const;
    Q_INVOKABLE QString sliderAccessibleValue(double value) const;

    Q_INVOKABLE double switchKnobDiameter(double width, double height) const;
    Q_INVOKABLE double switchKnobX(bool isOn, double width, double height) const;
    Q_INVOKABLE bool switchHits(double x, double y, double width, double height) const;
    Q_INVOKABLE QString switchAccessibleValue(bool isOn) const;

    Q_INVOKABLE int stepDotCount(double count) const;
    Q_INVOKABLE bool stepIsCurrent(double step, double index, double count) const;
    Q_INVOKABLE QString stepLabel(double index, double count) const;
};

} // namespace kit
