#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace app {

// A node as large as the item that draws nothing, for Qt Quick's software renderer. That
// renderer redraws and flushes only the areas of the nodes that changed, and the X server
// is handed one image per rectangle of their union. A list row is a dozen nodes of
// different heights (its picture, title, detail line and trailing element), so a keystroke
// that changed every row cut the union into some 160 rectangles, which took the X server
// 10 ms to put on screen. A row that calls `update()` whenever what it shows changes is
// redrawn as one rectangle instead, and the rows that changed together merge into one.
class RowRepaintArea : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit RowRepaintArea(QQuickItem *parent = nullptr);

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
};

} // namespace app
