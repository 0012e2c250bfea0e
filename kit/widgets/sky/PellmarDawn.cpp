/*
 * Writes a landscape as SVG text and rasterises it once. Small helpers each return one fragment,
 * and buildSvg joins them back to front, because later SVG elements cover earlier ones. The hills
 * and mist refer to gradients by id, so the definitions and the shapes must use the same names and
 * numbers. The text and the picture are separate function-local statics, the picture being drawn
 * from the text on first request.
 */
#include "kit/widgets/sky/PellmarDawn.h"

#include <QPainter>
#include <QPointF>
#include <QSvgRenderer>

#include <array>
#include <cmath>
#include <span>

namespace kit {

namespace {

// One decimal keeps the text short, and a whole number loses its ".0": 1240 gives "1240", while
// 1003.33 gives "1003.3".
QByteArray svgNumber(double value)
{
    return QByteArray::number(value, 'f', 1).replace(".0", "");
}

QByteArray svgPoint(QPointF at)
{
    return svgNumber(at.x()) + ' ' + svgNumber(at.y());
}

// Five layers of white dots, each one path with its own opacity. The dots follow a fixed
// low-discrepancy sequence, so they spread evenly over the upper sky and never move.
QByteArray stars()
{
    constexpr std::array<std::pair<double, int>, 5> layers{{{0.3, 14}, {0.5, 16}, {0.4, 14}, {0.2, 12}, {0.6, 14}}};
    QByteArray out;
    // The counter runs on across the layers, so all 70 dots belong to one sequence and no layer
    // repeats the positions of another.
    int star = 0;
    for (const auto &[opacity, count] : layers) {
        out += "<path fill=\"#fff\" opacity=\"" + svgNumber(opacity) + "\" d=\"";
        for (int dot = 0; dot < count; ++dot, ++star) {
            // Dot 0 lands at x 97.3, and dot 1 at 97.3 + 1582.2 = 1679.5. The remainder wraps x
            // into 0 to 2560 and y into 1 to 682, and the radius stays between 0.8 and 2.39.
            const double x = std::fmod(97.3 + star * 0.6180339887 * 2560, 2560);
            const double y = 1 + std::fmod(23.9 + star * 0.7548776662 * 681, 681);
            const double r = 0.8 + std::fmod(star * 0.5698402910, 1.0) * 1.59;
            // Rounded before use, so that the printed radius and the printed diameter agree
            // exactly and each arc is a true half circle.
            const double radius = std::round(r * 100) / 100;
            const QByteArray rr = QByteArray::number(radius, 'f', 2);
            // A dot is two half-circle arcs, one going right by the diameter and one coming back.
            // A single arc that ends where it starts would draw nothing.
            out += "M" + svgNumber(x - radius) + ' ' + svgNumber(y) + "a" + rr + ' ' + rr + " 0 1 0 " +
                   QByteArray::number(2 * radius, 'f', 2) + " 0a" + rr + ' ' + rr + " 0 1 0 " +
                   QByteArray::number(-2 * radius, 'f', 2) + " 0";
        }
        out += "\"/>";
    }
    return out;
}

// A ridge through the points as a uniform Catmull–Rom curve in cubic Bézier segments, the end
// points standing in for their missing neighbours, closed far below the picture.
QByteArray hill(int index, std::span<const QPointF> points)
{
    // The span must hold at least one point. The index selects the "hill-N" gradient that
    // hillGradient defines.
    QByteArray d = "M" + svgPoint(points[0]);
    const auto at = [&](qsizetype i) {
        return points[std::size_t(std::clamp<qsizetype>(i, 0, qsizetype(points.size()) - 1))];
    };
    for (qsizetype i = 0; i + 1 < qsizetype(points.size()); ++i) {
        // For the first segment of ridge0, the missing left neighbour is the point (-120, 1018)
        // itself. The first control point is then (-120 + 360 / 6, 1018 - 88 / 6) = (-60, 1003.3),
        // and the second is (240 - 680 / 6, 930 + 30 / 6) = (126.7, 935).
        const QPointF first = at(i) + (at(i + 1) - at(i - 1)) / 6;
        const QPointF second = at(i + 1) - (at(i + 2) - at(i)) / 6;
        d += "C" + svgPoint(first) + ' ' + svgPoint(second) + ' ' + svgPoint(at(i + 1));
    }
    // The sides fall straight down only because each ridge starts at x -120 and ends at x 2680.
    d += "L2680 2064L-120 2064Z";
    return "<path fill=\"url(#hill-" + QByteArray::number(index) + ")\" d=\"" + d + "\"/>";
}

// The gradient is densest at 0.6 of the 180 high band, so a band with y 938 peaks at 1046.
QByteArray mist(int y, double opacity)
{
    return "<rect x=\"-200\" y=\"" + QByteArray::number(y) + "\" width=\"2960\" height=\"180\" fill=\"url(#mist)\" "
           "opacity=\"" + QByteArray::number(opacity) + "\"/>";
}

// The gradient runs from top to the picture's lower edge in picture coordinates, not over the
// hill's own box, which reaches down to 2064. Each top passed in equals the smallest y among that
// ridge's points.
QByteArray hillGradient(int index, int top, const char *from, const char *to)
{
    return "<linearGradient id=\"hill-" + QByteArray::number(index) + "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
           QByteArray::number(top) + "\" x2=\"0\" y2=\"1664\"><stop offset=\"0\" stop-color=\"" + from +
           "\"/><stop offset=\"1\" stop-color=\"" + to + "\"/></linearGradient>";
}

QByteArray buildSvg()
{
    QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2560 1664\" width=\"2560\" "
                     "height=\"1664\" preserveAspectRatio=\"xMidYMid slice\">\n<defs>"
                     "<linearGradient id=\"sky\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
                     "<stop offset=\"0\" stop-color=\"#16215a\"/><stop offset=\"0.28\" stop-color=\"#2a3a8c\"/>"
                     "<stop offset=\"0.48\" stop-color=\"#5d55ad\"/><stop offset=\"0.6\" stop-color=\"#a374b4\"/>"
                     "<stop offset=\"0.68\" stop-color=\"#e595a6\"/><stop offset=\"0.74\" stop-color=\"#f6b394\"/>"
                     "</linearGradient>"
                     "<radialGradient id=\"sun\" gradientUnits=\"userSpaceOnUse\" cx=\"1640\" cy=\"980\" r=\"980\">"
                     "<stop offset=\"0\" stop-color=\"rgb(255,222,180)\" stop-opacity=\"0.95\"/>"
                     "<stop offset=\"0.18\" stop-color=\"rgb(255,196,160)\" stop-opacity=\"0.6\"/>"
                     "<stop offset=\"0.45\" stop-color=\"rgb(240,150,170)\" stop-opacity=\"0.25\"/>"
                     "<stop offset=\"1\" stop-color=\"rgb(240,150,170)\" stop-opacity=\"0\"/></radialGradient>\n";
    svg += hillGradient(0, 880, "#c895c4", "#a088c6") + hillGradient(1, 1028, "#8468b0", "#5e509a") +
           hillGradient(2, 1168, "#4d4588", "#34346f") + hillGradient(3, 1298, "#2c2e5e", "#1d2046") +
           hillGradient(4, 1450, "#171a3c", "#0e1030");
    svg += "<linearGradient id=\"mist\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">"
           "<stop offset=\"0\" stop-color=\"rgb(255,230,240)\" stop-opacity=\"0\"/>"
           "<stop offset=\"0.6\" stop-color=\"rgb(255,230,240)\" stop-opacity=\"1\"/>"
           "<stop offset=\"1\" stop-color=\"rgb(255,230,240)\" stop-opacity=\"0\"/></linearGradient></defs>\n";
    svg += "<rect width=\"2560\" height=\"1664\" fill=\"url(#sky)\"/>\n";
    svg += stars() + '\n';
    // Painted after the stars, so the glow also veils the dots it covers, and before the hills,
    // which hide its lower part.
    svg += "<rect width=\"2560\" height=\"1664\" fill=\"url(#sun)\"/>\n";

    static constexpr QPointF ridge0[] = {{-120, 1018}, {240, 930},   {560, 988},  {900, 896},  {1240, 962},
                                         {1560, 880},  {1900, 952},  {2240, 902}, {2680, 978}};
    static constexpr QPointF ridge1[] = {{-120, 1122}, {320, 1036},  {700, 1102},  {1060, 1028},
                                         {1420, 1112}, {1780, 1046}, {2160, 1118}, {2680, 1056}};
    static constexpr QPointF ridge2[] = {{-120, 1236}, {380, 1168},  {800, 1244}, {1250, 1178},
                                         {1700, 1252}, {2110, 1188}, {2680, 1250}};
    static constexpr QPointF ridge3[] = {{-120, 1366}, {500, 1298},  {1000, 1372},
                                         {1500, 1308}, {2000, 1382}, {2680, 1318}};
    static constexpr QPointF ridge4[] = {{-120, 1506}, {600, 1450}, {1300, 1524}, {1900, 1462}, {2680, 1532}};
    svg += hill(0, ridge0) + mist(938, 0.22) + '\n';
    svg += hill(1, ridge1) + mist(1042, 0.16) + '\n';
    svg += hill(2, ridge2) + mist(1172, 0.12) + '\n';
    svg += hill(3, ridge3) + mist(1302, 0.08) + '\n';
    svg += hill(4, ridge4) + "\n</svg>";
    return svg;
}

std::optional<QImage> render()
{
    QSvgRenderer renderer(PellmarDawn::svg());
    if (!renderer.isValid())
        return std::nullopt;
    QImage picture(PellmarDawn::width, PellmarDawn::height, QImage::Format_ARGB32_Premultiplied);
    if (picture.isNull())
        return std::nullopt;
    // A new QImage has undefined pixels, so it is cleared before anything is blended onto it.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    renderer.render(&painter, QRectF(0, 0, PellmarDawn::width, PellmarDawn::height));
    // Painting has to end before the image is handed over, as the painter still refers to it.
    painter.end();
    return picture;
}

} // namespace

const QByteArray &PellmarDawn::svg()
{
    static const QByteArray text = buildSvg();
    return text;
}

const std::optional<QImage> &PellmarDawn::image()
{
    // A failed render is kept as well, so it is not tried again.
    static const std::optional<QImage> picture = render();
    return picture;
}

QImage PellmarDawn::provide()
{
    return image().value_or(QImage());
}

} // namespace kit
