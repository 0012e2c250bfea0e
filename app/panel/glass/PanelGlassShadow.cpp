#include "app/panel/glass/PanelGlassShadow.h"

#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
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
                    row[x * channels + c] = uchar(sum / window);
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
            row[i] = uchar(sums[size_t(i)] / window);
        addRow(y - half, -1);
    }
}

// The card's outline filled with `colour` and blurred. Only the coverage is drawn and blurred,
// one byte a pixel, and the colour laid on after: the layer is of one colour, so its channels
// would all blur alike.
QImage castShadow(QSizeF size, double cornerRadius, const QColor &colour, double blurRadius, double down)
{
    const double reach = PanelGlassShadow::reach;
    QImage coverage(QSize(int(std::ceil(size.width() + 2 * reach)), int(std::ceil(size.height() + 2 * reach))),
                    QImage::Format_Alpha8);
    coverage.fill(0);
    QPainter painter(&coverage);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(PanelGlassShadow::outline(QRectF(QPointF(reach, reach + down), size), cornerRadius, 0));
    painter.end();
    PanelGlassShadow::blur(coverage, blurRadius);

    QImage layer(coverage.size(), QImage::Format_ARGB32_Premultiplied);
    const QRgb opaque = colour.rgb();
    for (int y = 0; y < layer.height(); ++y) {
        const uchar *alpha = coverage.constScanLine(y);
        auto *out = reinterpret_cast<QRgb *>(layer.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const int a = alpha[x];
            out[x] = qRgba(qRed(opaque) * a / 255, qGreen(opaque) * a / 255, qBlue(opaque) * a / 255, a);
        }
    }
    return layer;
}

struct Key {
    QSizeF size;
    double radius;
    QRgb wide;
    QRgb tight;
    friend bool operator==(const Key &, const Key &) = default;
};

size_t qHash(const Key &key, size_t seed = 0)
{
    return qHashMulti(seed, key.size.width(), key.size.height(), key.radius, key.wide, key.tight);
}

} // namespace

// Three box passes each way come close to a Gaussian of the given blur radius.
void PanelGlassShadow::blur(QImage &image, double radius)
{
    const double sigma = radius / 2;
    const int half = std::max(1, int(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(image, half, Qt::Horizontal);
        boxPass(image, half, Qt::Vertical);
    }
}

PanelGlassShadow::PanelGlassShadow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

QPainterPath PanelGlassShadow::outline(QRectF bounds, double cornerRadius, double grow)
{
    const QRectF grown = bounds.adjusted(-grow, -grow, grow, grow);
    const double radius = std::clamp(cornerRadius + grow, 0.0, std::min(grown.width(), grown.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(grown, radius, radius);
    return path;
}

QImage PanelGlassShadow::shadowImage(QSizeF size, double cornerRadius, const QColor &wide, const QColor &tight)
{
    static QMutex mutex;
    static QHash<Key, QImage> cache;
    const Key key{size, cornerRadius, wide.rgba(), tight.rgba()};
    {
        const QMutexLocker lock(&mutex);
        if (const auto it = cache.constFind(key); it != cache.constEnd())
            return *it;
    }
    QImage image = castShadow(size, cornerRadius, wide, 35, 28);
    QPainter painter(&image);
    painter.drawImage(0, 0, castShadow(size, cornerRadius, tight, 8, 6));
    // Nothing of the shadow inside the card: its glass stays clear.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawPath(outline(QRectF(QPointF(reach, reach), size), cornerRadius, 0.5));
    painter.end();
    const QMutexLocker lock(&mutex);
    cache.insert(key, image);
    return image;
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

void PanelGlassShadow::paint(QPainter *painter)
{
    const QSizeF card(width() - 2 * reach, height() - 2 * reach);
    if (card.width() <= 0 || card.height() <= 0)
        return;
    painter->drawImage(QPointF(0, 0), shadowImage(card, m_cornerRadius, m_wide, m_tight));
}

} // namespace app
