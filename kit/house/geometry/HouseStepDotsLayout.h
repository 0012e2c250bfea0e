#pragma once

#include <QString>
#include <QtGlobal>

namespace kit {

// The row of dots that shows progress through numbered steps: one dot per step, the current
// one a wide accent capsule, the rest small circles.
struct HouseStepDotsLayout {
    qint64 count = 0;
    qint64 index = 0; // zero-based current step

    static constexpr double spacing = 5;
    static constexpr double dotHeight = 6;
    static constexpr double currentWidth = 18;

    // No dots for a count below one.
    qint64 dotCount() const { return count > 0 ? count : 0; }
    // An index outside the steps makes every dot small.
    bool isCurrent(qint64 step) const { return step == index && step >= 0 && step < dotCount(); }
    double dotWidth(qint64 step) const { return isCurrent(step) ? currentWidth : dotHeight; }
    // "Step 2 of 5" for index 1 of 5; it reports index + 1 even when that is out of range.
    QString accessibleLabel() const;
};

} // namespace kit
