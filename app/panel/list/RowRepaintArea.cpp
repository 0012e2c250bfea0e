#include "app/panel/list/RowRepaintArea.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

namespace app {

RowRepaintArea::RowRepaintArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QSGNode *RowRepaintArea::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGRectangleNode *>(old);
    if (!node) {
        node = window()->createRectangleNode();
        node->setColor(Qt::transparent);
    }
    node->setRect(boundingRect());
    // Every update counts as a change of the node, so the renderer redraws its whole area.
    node->markDirty(QSGNode::DirtyMaterial);
    return node;
}

} // namespace app
