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
    painter->setClipRegion(*region, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    painter->setClipRect(m_rect, Qt::IntersectClip);
    m_drawing(*painter);
}

} // namespace kit
