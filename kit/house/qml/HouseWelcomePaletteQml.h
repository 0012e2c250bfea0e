/*
 * Offers colours and lengths to QML as the properties of one singleton per engine. Each colour
 * getter resolves its palette entry against scheme() during the read, and the colours share
 * isDarkChanged as their notifier, so one scheme change makes every binding on them read again.
 * The lengths come straight from HouseWelcomeMetrics and are CONSTANT, so QML does not watch them.
 */
#pragma once

#include "kit/house/HouseWelcomeMetrics.h"
#include "kit/house/HouseWelcomePalette.h"
#include "kit/house/qml/HouseSchemeFollower.h"

#include <QColor>

class QJSEngine;

namespace kit {

// The welcome window base's colours and lengths for views.
class HouseWelcomePaletteQml final : public HouseSchemeFollower {
    Q_OBJECT
    QML_NAMED_ELEMENT(HouseWelcomePalette)
    QML_SINGLETON
    Q_PROPERTY(QColor dot READ dot NOTIFY isDarkChanged)
    Q_PROPERTY(QColor selectedFill READ selectedFill NOTIFY isDarkChanged)
    Q_PROPERTY(QColor green READ green NOTIFY isDarkChanged)
    Q_PROPERTY(QColor orange READ orange NOTIFY isDarkChanged)
    Q_PROPERTY(double width READ width CONSTANT)
    Q_PROPERTY(double tileSize READ tileSize CONSTANT)
    Q_PROPERTY(double footerHeight READ footerHeight CONSTANT)
    Q_PROPERTY(double cornerRadius READ cornerRadius CONSTANT)
    Q_PROPERTY(double wideWidth READ wideWidth CONSTANT)
public:
    using HouseSchemeFollower::HouseSchemeFollower;

    // The engine owns the singleton it asked for.

    static HouseWelcomePaletteQml *create(QQmlEngine *engine, QJSEngine *) { return new HouseWelcomePaletteQml(engine); }

    // No colour is cached here. A value that a script copies out of a binding therefore keeps the
    // colour of the scheme it was read in.
    QColor dot() const { return HouseWelcomePalette::dot().resolve(scheme()); }
    QColor selectedFill() const { return HouseWelcomePalette::selectedFill().resolve(scheme()); }
    QColor green() const { return HouseWelcomePalette::green().resolve(scheme()); }
    QColor orange() const { return HouseWelcomePalette::orange().resolve(scheme()); }
    // A length that could vary at run time would need a notifier instead of CONSTANT, or bindings
    // would keep their first value.
    double width() const { return HouseWelcomeMetrics::width; }
    double tileSize() const { return HouseWelcomeMetrics::tileSize; }
    double footerHeight() const { return HouseWelcomeMetrics::footerHeight; }
    double cornerRadius() const { return HouseWelcomeMetrics::cornerRadius; }
    double wideWidth() const { return HouseWelcomeMetrics::wideWidth; }
};

} // namespace kit
