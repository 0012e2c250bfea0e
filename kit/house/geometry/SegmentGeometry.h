#pragma once

#include <optional>

namespace kit {

// Where the sliding pill of a segmented control lies: `count` equal segments share `width`
// with `spacing` between neighbours. No segments count as one with no gaps, so the pill then
// spans the row; a width that is not a usable length counts as 0.
struct SegmentGeometry {
    static constexpr double controlSpacing = 4;

    double count = 0;
    double width = 0;
    double spacing = controlSpacing;

    // The number of segments the width is shared by: at least 1.
    int shares() const;
    // The width of one segment, never below 0.
    double segmentWidth() const;
    // The segment the pill lies under for a selected `index`: a position outside the segments
    // (no option matched the selection) puts it under the first.
    int position(double index) const;
    double pillX(double index) const;
    double pillWidth() const { return segmentWidth(); }

    // The segment under the pointer after the pointer entered `segment`.
    static std::optional<int> entered(std::optional<int> hovered, int segment);
    // After it left `segment`: none only when that segment was the one hovered, so a neighbour
    // entered before this leave stays hovered.
    static std::optional<int> left(std::optional<int> hovered, int segment);
};

} // namespace kit
