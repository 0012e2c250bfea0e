/*
 * Offers the glass fills and edges to QML as colours worked out on each read. The base class holds
 * `isDark`, and the getters that depend on it pass scheme() on to HouseGlassMaterial. Its
 * isDarkChanged signal makes bindings read those colours again.
 */
#pragma once

#include "kit/house/HouseGlassMaterial.h"
#include "kit/house/qml/HouseSchemeFollower.h"

#include <QColor>

class QJSEngine;

namespace kit {

// The glass materials for views, in the current appearance.
class HouseGlassMaterialQml final : public HouseSchemeFollower {
    Q_OBJECT
    QML_NAMED_ELEMENT(HouseGlassMaterial)
    QML_SINGLETON
    Q_PROPERTY(QColor clearFill READ clearFill NOTIFY isDarkChanged)
    Q_PROPERTY(QColor regularFill READ regularFill NOTIFY isDarkChanged)
    Q_PROPERTY(QColor backgroundEdge READ backgroundEdge CONSTANT)
    Q_PROPERTY(QColor cardFill READ cardFill NOTIFY isDarkChanged)
    Q_PROPERTY(QColor cardEdge READ cardEdge NOTIFY isDarkChanged)
    Q_PROPERTY(QColor frostFill READ frostFill NOTIFY isDarkChanged)
public:
    // GlassClarity, for views.
    enum Clarity { Regular = static_cast<int>(GlassClarity::regular), Clear = static_cast<int>(GlassClarity::clear) };
    // The values are cast from GlassClarity, so the two enums cannot drift apart. QML needs the
    // capitalised names, as it does not accept enum values that start in lower case.
    Q_ENUM(Clarity)

    using HouseSchemeFollower::HouseSchemeFollower;

    // The engine owns the singleton it asked for.

    static HouseGlassMaterialQml *create(QQmlEngine *engine, QJSEngine *) { return new HouseGlassMaterialQml(engine); }

    QColor clearFill() const { return HouseGlassMaterial::backgroundFill(GlassClarity::clear, scheme()); }
    QColor regularFill() const { return HouseGlassMaterial::backgroundFill(GlassClarity::regular, scheme()); }
    // Takes no scheme, which is why its property can be CONSTANT. Should it come to depend on the
    // appearance, the property must notify through isDarkChanged.
    QColor backgroundEdge() const { return HouseGlassMaterial::backgroundEdge(); }
    QColor cardFill() const { return HouseGlassMaterial::cardFill(scheme()); }
    QColor cardEdge() const { return HouseGlassMaterial::cardEdge(scheme()); }
    QColor frostFill() const { return HouseGlassMaterial::frostFill(scheme()); }
};

} // namespace kit
