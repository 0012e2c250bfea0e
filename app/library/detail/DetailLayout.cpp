/*
 * Derives the detail pane's layout from plain widths, testing candidates from the roomiest down
 * and falling back to the last one when none fits.
 */
#include "app/library/detail/DetailLayout.h"

#include <algorithm>

namespace app {

// Each step feeds the next: compactness picks the insets, these give the available width, and that
// decides stacking. A pane of 600 is not compact, yet its 524 available stacks the cells.
DetailLayout::Frame DetailLayout::frame(double width)
{
    Frame frame;
    frame.compact = width < compactBelow;
    frame.leadingInset = frame.compact ? 24 : 36;
    frame.trailingInset = frame.compact ? 24 : 40;
    frame.available = width - frame.leadingInset - frame.trailingInset;
    frame.stacked = frame.available < stackedBelow;
    frame.gridSpacing = frame.stacked ? 20 : 28;
    return frame;
}

int DetailLayout::chipsShown(int boards, const QList<double> &chipWidths, const QList<double> &overflowWidths,
                             double room)
{
    if (boards <= 0)
        return 0;
    const int most = std::min({mostChips, boards, static_cast<int>(chipWidths.size())});
    for (int shown = most; shown > 1; --shown) {
        double line = 0;
        for (int i = 0; i < shown; ++i)
            line += chipWidths.at(i) + (i > 0 ? chipSpacing : 0);
        // The count text needs room only while boards remain hidden, and its width is indexed from
        // one chip, hence `shown - 1`.
        if (boards > shown)
            line += chipSpacing + overflowWidths.value(shown - 1);
        if (line <= room)
            return shown;
    }
    return 1;
}

int DetailLayout::firstFitting(const QList<double> &widths, double room)
{
    for (qsizetype i = 0; i < widths.size(); ++i) {
        if (widths.at(i) <= room)
            return static_cast<int>(i);
    }
    return static_cast<int>(widths.size()) - 1;
}

} // namespace app
