#pragma once

namespace kit {

// The House switch: a capsule track with a white knob 2 points inside one end.
struct HouseSwitchGeometry {
    double width = 40;
    double height = 24;

    static constexpr double knobInset = 2;

    double knobDiameter() const { return height - 2 * knobInset; }
    // The knob's leading edge: at the trailing end when on, the leading end when off.
    double knobX(bool isOn) const { return isOn ? width - knobInset - knobDiameter() : knobInset; }
    double knobCenterX(bool isOn) const { return knobX(isOn) + knobDiameter() / 2; }

    // Whether a point in control coordinates lies on the track's capsule, the switch's hit area.
    bool hits(double x, double y) const;
};

} // namespace kit
