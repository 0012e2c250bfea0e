#pragma once

#include <QColor>

namespace kit {

// A calendar's colour as sRGB components as the store reports them (nominally 0 to 1, not
// clamped).
struct AgendaColor {
    double red = 0;
    double green = 0;
    double blue = 0;

    // Opaque, each component clamped to what a colour can show.
    QColor color() const;
    // What an event without a calendar colour shows.
    static QColor systemRed() { return QColor(255, 59, 48); }

    friend bool operator==(const AgendaColor &, const AgendaColor &) = default;
};

} // namespace kit
