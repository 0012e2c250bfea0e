/*
 * Checks the region that KeyPanel::cardRegion builds from a set of GlassStyle metrics by asking it
 * about single points. Points are in the window's own coordinates, so the cards start at the
 * PanelPlacement margins and not at zero.
 */
#include "app/panel/window/KeyPanel.h"

#include "app/panel/window/PanelPlacement.h"

#include <gtest/gtest.h>

using app::KeyPanel;
using app::GlassStyle;

namespace {

// The window's shape is the two cards with their rounded corners: points just outside a
// corner's arc, in the margins or in the gap between the cards are not the panel's.
TEST(KeyPanel, TheShapeIsTheRoundedCards)
{
    const GlassStyle::Metrics metrics = GlassStyle::metrics(vavi::VaviPanelSize::regular, true);
    const QRegion region = KeyPanel::cardRegion(metrics);
    const int left = int(app::PanelPlacement::leftMargin);
    const int top = int(app::PanelPlacement::topMargin);
    // The last pixel column of the cards, hence the minus one: a card 760 wide starting at 72 ends
    // at 831, and 832 is margin.
    const int right = left + int(metrics.width) - 1;
    // The search card fills rows 0 to 57 and the gap rows 58 to 67, so these fixed offsets must
    // follow the layout.
    const int resultsTop = top + 68;
    const int bottom = resultsTop + int(metrics.resultsHeight) - 1;
    // A point d in from both sides of a corner lies outside a circular arc whose radius exceeds
    // about 3.4 d.
    const struct {
        const char *name;
        QPoint point;
        bool inside;
    } cases[] = {
        {"search card's middle", {left + int(metrics.width) / 2, top + 29}, true},
        {"search card's left end", {left + 1, top + 29}, true},
        {"outside the search card's top-left arc", {left + 3, top + 3}, false},
        {"outside the search card's bottom-right arc", {right - 3, top + 57 - 3}, false},
        {"inside the results card's top-left arc", {left + 10, resultsTop + 10}, true},
        {"outside the results card's top-left arc", {left + 2, resultsTop + 2}, false},
        {"outside the results card's top-right arc", {right - 2, resultsTop + 2}, false},
        {"outside the results card's bottom-left arc", {left + 2, bottom - 2}, false},
        {"outside the results card's bottom-right arc", {right - 2, bottom - 2}, false},
        {"results card's left edge", {left, resultsTop + 100}, true},
        {"results card's bottom edge", {left + 100, bottom}, true},
        {"gap between the cards", {left + 100, top + 63}, false},
        {"left margin", {left - 1, resultsTop + 100}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(region.contains(c.point), c.inside) << c.name;
}

} // namespace
