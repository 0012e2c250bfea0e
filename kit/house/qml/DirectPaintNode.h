#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSGRenderNode>

#include <functional>

class QPainter;

namespace kit {

// Qt Quick's software renderer gives a painted item a node that keeps two pictures of the
// item's whole size, one of them a blank copy held by its texture, and blends one into the
// window on every frame that touches the item. A painted item whose picture is transparent
// where it draws nothing can draw through this node instead: straight into the window, from a
// value of what it draws taken while the scene is synchronised, so the drawing never reads the
// item. Other renderers keep the painted item's texture.
//
//     QSGNode *Item::updatePaintNode(QSGNode *old, UpdatePaintNodeData *data)
//     {
//         if (!kit::DirectPaintNode::serves(*this))
//             return QQuickPaintedItem::updatePaintNode(old, data);
//         return kit::DirectPaintNode::update(*this, old, [look = look()](QPainter &p) { draw(p, look); });
//     }
class DirectPaintNode final : public QSGRenderNode {
public:
    // Draws in the item's own coordinates; what falls outside the item is cut off, as it would
    // be from the item's picture.
    using Drawing = std::function<void(QPainter &)>;

    // Whether the item's window draws in software, where this node serves it.
    static bool serves(const QQuickItem &item);
    // The item's node after a change: `old` given the new drawing and marked for drawing again,
    // or a new node; none for an item without area. The scene graph owns the node.
    static QSGNode *update(QQuickItem &item, QSGNode *old, Drawing drawing);

    void render(const RenderState *state) override;
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return m_rect; }
    StateFlags changedStates() const override { return {}; }

private:
    explicit DirectPaintNode(QQuickWindow *window) : m_window(window) {}

    QPointer<QQuickWindow> m_window;
    QRectF m_rect;
    Drawing m_drawing;
};

} // namespace kit
