#include "kit/house/qml/DirectPaintNode.h"

#include <QPainter>
#include <QSGRendererInterface>

namespace kit {

bool DirectPaintNode::serves(const QQuickItem &item)
{
    const QQuickWindow *window = item.window();
    return window && window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
}

QSGNode *DirectPaintNode::update(QQuickItem &item, QSGNode *old, Drawing drawing)
{
    if (item.width() <= 0 || item.height() <= 0) {
        delete old;
        return nullptr;
    }
    auto *node = static_cast<DirectPaintNode *>(old);
    if (!node)
        node = new DirectPaintNode(item.window());
    node->m_rect = item.boundingRect();
    node->m_drawing = std::move(drawing);
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

void DirectPaintNode::render(const RenderState *state)
{
    if (!m_window || !m_drawing)
        return;
    auto *painter = static_cast<QPainter *>(
        m_window->rendererInterface()->getResource(m_window, QSGRendererInterface::PainterResource));
    if (!painter)
        return;
    // The renderer saves the painter's state around this and restores it after. The region it
    // draws this frame is in window coordinates, so it is set before the node's transform. A
    // node asked to draw into no region draws nothing: what lies beneath was not drawn again.
    const QRegion *region = state->clipRegion();
    if (!region || region->isEmpty())
        return;
    // One clip, the region within the item's bounds: a second clip set over a region of many
    // rectangles makes the painter work out their intersection span by span on every drawing.
    const QTransform transform = matrix()->toTransform();
    const QRegion within = *region & transform.mapRect(m_rect).toAlignedRect();
    if (within.isEmpty())
        return;
    painter->setClipRegion(within, Qt::ReplaceClip);
    painter->setTransform(transform);
    painter->setOpacity(inheritedOpacity());
    m_drawing(*painter);
}

} // namespace kit
