#pragma once

#include <Qt>

namespace kit {

// The numbers of the House settings pages: where a page's scroll area keeps its content clear of
// the floating bar, how its edges fade, how round a row's well is, how captions and notes take
// back the spacing of the stack they sit in, and which window edge a press near the outline
// resizes. Every input may be NaN or negative (a view measuring nothing yet, a caller's odd
// value): a length that cannot be used counts as 0, so no layout ever sees NaN.
class HouseSettingsMetrics {
public:
    // The bottom strip that fades and blurs, and the content's bottom margin.
    static constexpr double bottomEdge = 16;
    // How far the fade mask reaches beyond each side, so shadows drawn there stay visible.
    static constexpr double sideReach = 24;
    // The opacity left at the very top and bottom edges of the faded strips.
    static constexpr double edgeOpacity = 0.3;
    static constexpr double topBlurRadius = 10;
    static constexpr double bottomBlurRadius = 6;
    // The band along a frameless window's outline that resizes it.
    static constexpr double resizeBand = 6;

    struct EdgeScroll {
        double contentTop = 0;
        double contentBottom = bottomEdge;
        // The scroll indicator starts below the bar and gets no bottom margin.
        double indicatorTop = 0;
        double topFade = 0;
        double bottomFade = bottomEdge;
        double topBlur = 0;
        double bottomBlur = bottomEdge;

        bool operator==(const EdgeScroll &) const = default;
    };

    // A finite length of at least 0.
    static double length(double value);
    // The layout of a scroll area under a bar measured `barHeight` high.
    static EdgeScroll edgeScroll(double barHeight);
    // Whether content `contentHeight` high in a view `viewHeight` high may bounce.
    static bool bounces(double contentHeight, double viewHeight);
    // The opacity of the fade mask at `y` in a view `viewHeight` high: 0.3 at each edge,
    // opaque past the bar and above the bottom strip, linear in between.
    static double fadeOpacity(double y, double viewHeight, double barHeight);
    // The corner radius of a well `size` wide: a circle when round, else 0.31 of the side.
    static double wellRadius(double size, bool round);
    // A padding less the enclosing stack's spacing; no lower bound, so it may pull neighbours
    // closer. A spacing that is not a number counts as 0.
    static double lessSpacing(double padding, double stackSpacing);
    // Whether (x, y) lies inside a rectangle `width` × `height` with corners of `radius`.
    static bool insideRounded(double x, double y, double width, double height, double radius);
    // The window edges a press at (x, y) resizes in a window `width` × `height`: those within
    // the band of the point, none in the middle.
    static Qt::Edges resizeEdges(double x, double y, double width, double height);
};

} // namespace kit
