/*
 * Hands QML the shared palette colours, each picked for light or dark at the moment it is read.
 * The base class holds the one piece of state, `isDark`, and the getters pass scheme() to the
 * palette entry's resolve, so no colour is stored here. When `isDark` changes, the base emits
 * isDarkChanged, which the colour properties name as their notifier, and bindings read them again.
 * The base looks up the engine's appearance once, in its constructor, so one installed after the
 * singleton exists is not followed.
 */
#pragma once

#include "kit/house/House.h"
#include "kit/house/qml/HouseSchemeFollower.h"

#include <QColor>

// Only create names this type, as an unused pointer, so a declaration is enough.
class QJSEngine;

namespace kit {

// The House palette for views: `House.accent` and the rest, each in the current appearance.
class HousePaletteQml final : public HouseSchemeFollower {
    Q_OBJECT
    QML_NAMED_ELEMENT(House)
    QML_SINGLETON
    Q_PROPERTY(QColor accent READ accent NOTIFY isDarkChanged)
    Q_PROPERTY(QColor ink READ ink NOTIFY isDarkChanged)
    Q_PROPERTY(QColor inkSecondary READ inkSecondary NOTIFY isDarkChanged)
    Q_PROPERTY(QColor glassTint READ glassTint NOTIFY isDarkChanged)
    Q_PROPERTY(QColor glassDepth READ glassDepth NOTIFY isDarkChanged)
    Q_PROPERTY(QColor glassRim READ glassRim NOTIFY isDarkChanged)
    Q_PROPERTY(QColor glassShadow READ glassShadow NOTIFY isDarkChanged)
    Q_PROPERTY(QColor glassEdge READ glassEdge NOTIFY isDarkChanged)
    Q_PROPERTY(QColor highlight READ highlight NOTIFY isDarkChanged)
    Q_PROPERTY(QColor moduleFill READ moduleFill NOTIFY isDarkChanged)
    Q_PROPERTY(QColor moduleFillHover READ moduleFillHover NOTIFY isDarkChanged)
    Q_PROPERTY(QColor moduleFillPressed READ moduleFillPressed NOTIFY isDarkChanged)
    Q_PROPERTY(QColor moduleRim READ moduleRim NOTIFY isDarkChanged)
    Q_PROPERTY(QColor moduleShadow READ moduleShadow NOTIFY isDarkChanged)
    Q_PROPERTY(QColor shade READ shade NOTIFY isDarkChanged)
    Q_PROPERTY(QColor track READ track NOTIFY isDarkChanged)
    Q_PROPERTY(QColor chipFill READ chipFill NOTIFY isDarkChanged)
    Q_PROPERTY(QColor accentShadow READ accentShadow NOTIFY isDarkChanged)
    Q_PROPERTY(QColor hoverFill READ hoverFill NOTIFY isDarkChanged)
public:
    using HouseSchemeFollower::HouseSchemeFollower;

    // The engine owns the singleton it asked for.

    static HousePaletteQml *create(QQmlEngine *engine, QJSEngine *) { return new HousePaletteQml(engine); }

    // The base stores the new `isDark` before it emits, so a binding that rereads a colour on the
    // signal already gets the new scheme. A colour added here needs a property that notifies
    // through isDarkChanged too, or bindings to it would keep the old appearance.
    QColor accent() const { return House::accent().resolve(scheme()); }
    QColor ink() const { return House::ink().resolve(scheme()); }
    QColor inkSecondary() const { return House::inkSecondary().resolve(scheme()); }
    QColor glassTint() const { return House::glassTint().resolve(scheme()); }
    QColor glassDepth() const { return House::glassDepth().resolve(scheme()); }
    QColor glassRim() const { return House::glassRim().resolve(scheme()); }
    QColor glassShadow() const { return House::glassShadow().resolve(scheme()); }
    QColor glassEdge() const { return House::glassEdge().resolve(scheme()); }
    QColor highlight() const { return House::highlight().resolve(scheme()); }
    // The plain, hover and pressed fills are separate properties because this object knows nothing
    // of the pointer: the view chooses which one to show.
    QColor moduleFill() const { return House::moduleFill().resolve(scheme()); }
    QColor moduleFillHover() const { return House::moduleFillHover().resolve(scheme()); }
    QColor moduleFillPressed() const { return House::moduleFillPressed().resolve(scheme()); }
    QColor moduleRim() const { return House::moduleRim().resolve(scheme()); }
    QColor moduleShadow() const { return House::moduleShadow().resolve(scheme()); }
    QColor shade() const { return House::shade().resolve(scheme()); }
    QColor track() const { return House::track().resolve(scheme()); }
    QColor chipFill() const { return House::chipFill().resolve(scheme()); }
    QColor accentShadow() const { return House::accentShadow().resolve(scheme()); }
    QColor hoverFill() const { return House::hoverFill().resolve(scheme()); }
};

} // namespace kit
