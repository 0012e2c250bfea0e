/*
 * Chooses one of three backdrops and paints it over the whole item. Changes to the preference or
 * the source, and the source's loaded signal, all lead to refresh(), which picks the image and
 * schedules a repaint; paint() only draws what was picked. Nothing is picked until the component
 * is complete, when an item without a source of its own takes the one stored on the engine.
 */
#include "kit/house/qml/settings/window/DesktopPictureItem.h"

#include "kit/house/desktop/DesktopPictureLayout.h"
#include "kit/house/desktop/DesktopPictureSource.h"

#include <QPainter>
#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace kit {

void DesktopPictureItem::install(QQmlEngine &engine, DesktopPictureSource *source)
{
    // Stored as a QObject pointer because componentComplete() reads that exact type back before
    // casting. Items already complete do not look again, so install before loading views.
    engine.setProperty(sourceProperty, QVariant::fromValue(static_cast<QObject *>(source)));
}

DesktopPictureItem::DesktopPictureItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    // The layout is worked out in paint() from the current size, so a resize needs a repaint but
    // no new choice of image.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void DesktopPictureItem::setPrefersDawn(bool prefersDawn)
{
    if (m_prefersDawn == prefersDawn)
        return;
    m_prefersDawn = prefersDawn;
    Q_EMIT prefersDawnChanged();
    refresh();
}

void DesktopPictureItem::setSource(DesktopPictureSource *source)
{
    if (m_source == source)
        return;
    // Without this, the previous source would go on triggering refreshes of this item.
    disconnect(m_loaded);
    m_source = source;
    if (source)
        m_loaded = connect(source, &DesktopPictureSource::loaded, this, &DesktopPictureItem::refresh);
    Q_EMIT sourceChanged();
    refresh();
}

void DesktopPictureItem::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    if (!m_source) {
        if (QQmlEngine *engine = qmlEngine(this))
            setSource(qobject_cast<DesktopPictureSource *>(engine->property(sourceProperty).value<QObject *>()));
    }
    // Needed even when a source was set earlier, because refresh() returns early until the
    // component is complete.
    refresh();
}

QString DesktopPictureItem::shows() const
{
    switch (m_shown) {
    case Shown::picture:
        return u"picture"_s;
    case Shown::dawn:
        return u"dawn"_s;
    case Shown::colour:
        break;
    }
    return u"colour"_s;
}

void DesktopPictureItem::refresh()
{
    // QML may assign `source` before `prefersDawn`; waiting for both keeps the picture from being
    // loaded when dawn is preferred.
    if (!isComponentComplete())
        return;
    const Shown before = m_shown;
    m_shown = Shown::colour;
    m_image = {};
    if (m_source) {
        // Only a backdrop that would show the desktop picture asks for it.
        if (!m_prefersDawn) {
            // Runs on every refresh, including the one that loaded triggers, so a load() that
            // emitted loaded directly on each call would recurse. The state is read afterwards, so
            // a picture that is ready at once shows in this pass.
            m_source->load();
            if (m_source->state() == DesktopPictureSource::State::loaded && !m_source->picture().isNull()) {
                m_shown = Shown::picture;
                m_image = m_source->picture();
            }
        }
        // Also reached while the picture is still loading; the loaded signal brings a later
        // refresh that can replace dawn.
        if (m_shown == Shown::colour && !m_source->dawn().isNull()) {
            m_shown = Shown::dawn;
            m_image = m_source->dawn();
        }
    }
    if (m_shown != before)
        Q_EMIT showsChanged();
    // Repaints even when the kind is unchanged, since the image itself may be a different one.
    update();
}

void DesktopPictureItem::paint(QPainter *painter)
{
    const QSizeF area = size();
    painter->setClipRect(QRectF(QPointF(0, 0), area));
    switch (m_shown) {
    case Shown::picture:
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(DesktopPictureLayout::cover(m_image.size(), area), m_image);
        return;
    case Shown::dawn:
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        // Dawn is laid out in device-independent size, unlike the picture above: 200 pixels at a
        // ratio of 2 count as 100.
        painter->drawImage(DesktopPictureLayout::dawn(m_image.deviceIndependentSize(), area), m_image);
        return;
    case Shown::colour:
        break;
    }
    painter->fillRect(QRectF(QPointF(0, 0), area), DesktopPictureLayout::fallbackColour());
}

} // namespace kit
