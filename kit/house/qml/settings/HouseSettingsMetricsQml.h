/*
 * Lets QML bindings use the HouseSettingsMetrics constants and functions through a singleton that
 * holds no state. Fixed values are CONSTANT properties, while anything that depends on a view's
 * size or position is an invokable that takes those numbers as arguments. A binding is worked out
 * again when a property it passes in changes, so no signals are needed here.
 */
#pragma once

#include "kit/house/HouseSettingsMetrics.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace kit {

// The settings pages' maths for their views to bind to (HouseSettingsMetrics).
class HouseSettingsMetricsQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(HouseSettingsMetrics)
    QML_SINGLETON
    Q_PROPERTY(double bottomEdge READ bottomEdge CONSTANT)
    Q_PROPERTY(double sideReach READ sideReach CONSTANT)
    Q_PROPERTY(double edgeOpacity READ edgeOpacity CONSTANT)
    Q_PROPERTY(double topBlurRadius READ topBlurRadius CONSTANT)
    Q_PROPERTY(double bottomBlurRadius READ bottomBlurRadius CONSTANT)
    Q_PROPERTY(double resizeBand READ resizeBand CONSTANT)
public:
    using QObject::QObject;

    // The property getters are static, so C++ code can read them without an instance.
    static double bottomEdge() { return HouseSettingsMetrics::bottomEdge; }
    static double sideReach() { return HouseSettingsMetrics::sideReach; }
    static double edgeOpacity() { return HouseSettingsMetrics::edgeOpacity; }
    static double topBlurRadius() { return HouseSettingsMetrics::topBlurRadius; }
    static double bottomBlurRadius() { return HouseSettingsMetrics::bottomBlurRadius; }
    static double resizeBand() { return HouseSettingsMetrics::resizeBand; }

    Q_INVOKABLE double length(double value) const { return HouseSettingsMetrics::length(value); }
    Q_INVOKABLE bool bounces(double contentHeight, double viewHeight) const
    {
        return HouseSettingsMetrics::bounces(contentHeight, viewHeight);
    }
    Q_INVOKABLE double fadeOpacity(double y, double viewHeight, double barHeight) const
    {
        // The arguments here and in the other calls are mostly plain doubles, so the compiler will
        // not notice two that are swapped; keep the order the same as in HouseSettingsMetrics.
        return HouseSettingsMetrics::fadeOpacity(y, viewHeight, barHeight);
    }
    Q_INVOKABLE double wellRadius(double size, bool round) const { return HouseSettingsMetrics::wellRadius(size, round); }
    Q_INVOKABLE double lessSpacing(double padding, double stackSpacing) const
    {
        return HouseSettingsMetrics::lessSpacing(padding, stackSpacing);
    }
    Q_INVOKABLE bool insideRounded(double x, double y, double width, double height, double radius) const
    {
        return HouseSettingsMetrics::insideRounded(x, y, width, height, radius);
    }
    // Qt::Edges as an int, for QWindow::startSystemResize; 0 in the middle.
    Q_INVOKABLE int resizeEdges(double x, double y, double width, double height) const
    {
        // Edges combine as bits, so a corner is a single number: Qt::TopEdge (1) with Qt::LeftEdge
        // (2) gives 3. The plain int spares QML from handling the flags type.
        return static_cast<int>(HouseSettingsMetrics::resizeEdges(x, y, width, height).toInt());
    }
};

} // namespace kit
