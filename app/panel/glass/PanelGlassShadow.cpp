#include "app/panel/glass/PanelGlassShadow.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGNinePatchNode>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace app {

namespace {

// One box pass along rows or columns over an image of one byte per channel, each channel on
// its own. The pixels are read through one pointer rather than through QImage's per-pixel
// accessors, which check the image's sharing on every call: on the first show the shadows of
// both cards are blurred before the first frame, and those checks had been most of its time.
// Columns keep one running sum per byte of a row and walk the rows in order, so the pass reads
// memory as it lies instead of a row apart at each step.
void boxPass(QImage &image, int half, Qt::Orientation orientation)
{
    const int channels = image.depth() / 8;
    const qsizetype stride = image.bytesPerLine();
    const int width = image.width();
    const int height = image.height();
    const int window = 2 * half + 1;
    // Dividing by the window through a multiplication: exact for every sum a window of bytes
    // can reach, and the division had been most of a pass.
    const std::uint64_t reciprocal = ((std::uint64_t(1) << 32) + std::uint64_t(window) - 1) / std::uint64_t(window);
    const auto average = [reciprocal](int sum) { return uchar((std::uint64_t(sum) * reciprocal) >> 32); };
    uchar *bits = image.bits();
    if (orientation == Qt::Horizontal) {
        const auto rowBytes = static_cast<size_t>(width) * static_cast<size_t>(channels);
        std::vector<uchar> source(rowBytes);
        for (int y = 0; y < height; ++y) {
            uchar *row = bits + y * stride;
            std::copy_n(row, rowBytes, source.begin());
            for (int c = 0; c < channels; ++c) {
                const auto at = [&](int x) { return int(source[size_t(x) * size_t(channels) + size_t(c)]); };
                int sum = 0;
                for (int x = -half; x < half; ++x)
                    sum += x >= 0 && x < width ? at(x) : 0;
                for (int x = 0; x < width; ++x) {
                    if (x + half < width)
                        sum += at(x + half);
                    row[x * channels + c] = average(sum);
                    if (x - half >= 0)
                        sum -= at(x - half);
                }
            }
        }
        return;
    }
    const qsizetype rowBytes = qsizetype(width) * channels;
    const std::vector<uchar> source(bits, bits + stride * height);
    std::vector<int> sums(size_t(rowBytes), 0);
    const auto addRow = [&](int y, int sign) {
        if (y < 0 || y >= height)
            return;
        const uchar *row = source.data() + y * stride;
        for (qsizetype i = 0; i < rowBytes; ++i)
            sums[size_t(i)] += sign * row[i];
    };
    for (int y = -half; y < half; ++y)
        addRow(y, 1);
    for (int y = 0; y < height; ++y) {
        addRow(y + half, 1);
        uchar *row = bits + y * stride;
        for (qsizetype i = 0; i < rowBytes; ++i)
            row[i] = average(sums[size_t(i)]);
        addRow(y - half, -1);
    }
}

// The two layers of a card's shadow: how far each is blurred and how far it falls.
struct ShadowLayer {
    double blurRadius;
    double down;
};
constexpr ShadowLayer wideLayer{.blurRadius = 35, .down = 28};
constexpr ShadowLayer tightLayer{.blurRadius = 8, .down = 6};

// The half width of each of the three box passes that come close to a Gaussian of `radius`.
int boxHalf(double radius)
{
    const double sigma = radius / 2;
    return std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
}

// How far a layer's shadow reaches out of the card: three box passes each way, moved down.
int layerReach(ShadowLayer layer) { return 3 * boxHalf(layer.blurRadius) + int(std::ceil(layer.down)); }

// The card at `card` in an image of `size`, filled with `colour`, moved down and blurred. Only
// the coverage is drawn and blurred, one byte a pixel, and the colour laid on after: the layer
// is of one colour, so its channels would all blur alike.
QImage castShadow(QSize size, QRectF card, double cornerRadius, const QColor &colour, ShadowLayer layer)
{
    QImage coverage(size, QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(PanelGlassShadow::outline(card.translated(0, layer.down), cornerRadius, 0));
    painter.end();
    PanelGlassShadow::blur(coverage, layer.blurRadius);

    QImage shadow(size, QImage::Format_ARGB32_Premultiplied);
    const QRgb opaque = colour.rgb();
    std::array<QRgb, 256> premultiplied{};
    for (int a = 0; a < 256; ++a)
        premultiplied[size_t(a)] = qRgba(qRed(opaque) * a / 255, qGreen(opaque) * a / 255, qBlue(opaque) * a / 255, a);
    for (int y = 0; y < shadow.height(); ++y) {
        const uchar *alpha = coverage.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(shadow.scanLine(y));
        for (int x = 0; x < shadow.width(); ++x)
            out[x] = premultiplied[alpha[x]];
    }
    return shadow;
}

// A tile is made per radius and colours; along a side too short to stretch it has the card's
// own length, which is then part of its key (0 for a stretched side).
struct TileKey {
    QSizeF size;
    double radius;
    QRgb wide;
    QRgb tight;
    friend bool operator==(const TileKey &, const TileKey &) = default;
};

size_t qHash(const TileKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.radius, key.wide, key.tight);
}

} // namespace

// Three box passes each way come close to a Gaussian of the given blur radius.
void PanelGlassShadow::blur(QImage &image, double radius)
{
    const int half = boxHalf(radius);
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, half, Qt::Horizontal);
        boxPass(image, half, Qt::Vertical);
    }
}

int PanelGlassShadow::margin()
{
    // A pixel more, so the image's edge is clear of the blur in every row and column.
    return std::max(layerReach(wideLayer), layerReach(tightLayer)) + 1;
}

PanelGlassShadow::PanelGlassShadow(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

QPainterPath PanelGlassShadow::outline(QRectF bounds, double cornerRadius, double grow)
{
    const QRectF grown = bounds.adjusted(-grow, -grow, grow, grow);
    const double radius = std::clamp(cornerRadius + grow, 0.0, std::min(grown.width(), grown.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(grown, radius, radius);
    return path;
}

QImage PanelGlassShadow::cardShadow(QSizeF size, double cornerRadius, const QColor &wide, const QColor &tight)
{
    const int out = margin();
    const QSize imageSize(int(std::ceil(size.width())) + 2 * out, int(std::ceil(size.height())) + 2 * out);
    const QRectF card(QPointF(out, out), size);
    QImage image = castShadow(imageSize, card, cornerRadius, wide, wideLayer);
    QPainter painter(&image);
    painter.drawImage(0, 0, castShadow(imageSize, card, cornerRadius, tight, tightLayer));
    // Nothing of the shadow inside the card: its glass stays clear.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(outline(card, cornerRadius, 0.5));
    painter.end();
    return image;
}

PanelGlassShadow::Tile PanelGlassShadow::tile(QSizeF size, double cornerRadius, const QColor &wide, const QColor &tight)
{
    // Between a corner and the stretched middle lie the corner's curve (with its antialiased
    // pixel and the cut-out grown by half a point) and the reach of the blur, so the middle row
    // and column are those of a straight edge in both layers.
    const int corner = int(std::ceil(std::max(cornerRadius, 0.0))) + 2;
    const int side = 2 * (corner + margin()) + 1;
    const bool across = size.width() >= side;
    const bool down = size.height() >= side;
    // The length of a stretched side is the tile's own, so only lengths kept as they are count.
    const TileKey key{.size = QSizeF(across ? 0 : size.width(), down ? 0 : size.height()),
                      .radius = cornerRadius,
                      .wide = wide.rgba(),
                      .tight = tight.rgba()};

    static QMutex mutex;
    static QHash<TileKey, Tile> made;
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = made.constFind(key); it != made.constEnd())
            return *it;
    }
    const int border = corner + 2 * margin();
    const Tile tile{.image = cardShadow(QSizeF(across ? side : size.width(), down ? side : size.height()),
                                        cornerRadius, wide, tight),
                    .border = QSize(across ? border : 0, down ? border : 0)};
    const QMutexLocker lock(&mutex);
    // Cards change size and colours rarely; a few shadows kept are plenty.
    if (made.size() >= 8)
        made.clear();
    made.insert(key, tile);
    return tile;
}

void PanelGlassShadow::setCornerRadius(double radius)
{
    if (qFuzzyCompare(m_cornerRadius, radius))
        return;
    m_cornerRadius = radius;
    Q_EMIT cornerRadiusChanged();
    update();
}

void PanelGlassShadow::setWide(const QColor &colour)
{
    if (m_wide == colour)
        return;
    m_wide = colour;
    Q_EMIT coloursChanged();
    update();
}

void PanelGlassShadow::setTight(const QColor &colour)
{
    if (m_tight == colour)
        return;
    m_tight = colour;
    Q_EMIT coloursChanged();
    update();
}

void PanelGlassShadow::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void PanelGlassShadow::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged)
        update();
}

QSGNode *PanelGlassShadow::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const QSizeF card(width() - 2 * reach, height() - 2 * reach);
    // Qt Quick asks hidden items for their nodes too. A hidden shadow (the opaque cards drawn
    // without a compositor) would still be blurred and kept as a texture, the largest part of
    // the panel's first frame, for nothing shown; it is made when it first shows.
    if (card.width() <= 0 || card.height() <= 0 || !window() || !isVisible()) {
        delete old;
        return nullptr;
    }
    // The patch owns the texture it draws, so a new picture only replaces the texture.
    auto *patch = static_cast<QSGNinePatchNode *>(old);
    if (!patch) {
        patch = window()->createNinePatchNode();
        m_textureKey = 0;
    }
    const Tile shadow = tile(card, m_cornerRadius, m_wide, m_tight);
    if (m_textureKey != shadow.image.cacheKey()) {
        patch->setTexture(window()->createTextureFromImage(shadow.image));
        m_textureKey = shadow.image.cacheKey();
    }
    const double out = margin();
    patch->setBounds(QRectF(reach - out, reach - out, card.width() + 2 * out, card.height() + 2 * out));
    patch->setDevicePixelRatio(1);
    const auto across = qreal(shadow.border.width());
    const auto down = qreal(shadow.border.height());
    patch->setPadding(across, down, across, down);
    patch->update();
    return patch;
}

} // namespace app
