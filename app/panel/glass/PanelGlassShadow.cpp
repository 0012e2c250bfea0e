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

// One box pass over the alpha channel of a premultiplied image, along rows or columns.
void boxPass(QImage &image, int half, Qt::Orientation orientation)
{
    const int lines = orientation == Qt::Horizontal ? image.height() : image.width();
    const int length = orientation == Qt::Horizontal ? image.width() : image.height();
    std::vector<QRgb> source(static_cast<size_t>(length));
    for (int line = 0; line < lines; ++line) {
        auto at = [&](int i) -> QRgb & {
            return orientation == Qt::Horizontal ? reinterpret_cast<QRgb *>(image.scanLine(line))[i]
                                                 : reinterpret_cast<QRgb *>(image.scanLine(i))[line];
        };
        for (int i = 0; i < length; ++i)
            source[size_t(i)] = at(i);
        int sums[4] = {0, 0, 0, 0};
        const int window = 2 * half + 1;
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb p = source[size_t(i)];
            sums[0] += sign * qAlpha(p);
            sums[1] += sign * qRed(p);
            sums[2] += sign * qGreen(p);
            sums[3] += sign * qBlue(p);
        };
        for (int i = -half; i < half; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            add(i + half, 1);
            at(i) = qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
            add(i - half, -1);
        }
    }
}

QImage castShadow(QSizeF size, double cornerRadius, const QColor &colour, double blurRadius, double down)
{
    const double reach = PanelGlassShadow::reach;
    QImage layer(QSize(int(std::ceil(size.width() + 2 * reach)), int(std::ceil(size.height() + 2 * reach))),
                 QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    QPainter painter(&layer);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(PanelGlassShadow::outline(QRectF(QPointF(reach, reach + down), size), cornerRadius, 0));
    painter.end();
    PanelGlassShadow::blur(layer, blurRadius);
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
