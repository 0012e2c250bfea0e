#pragma once

#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace app {

// A place in the library a copy can be dropped on: it takes only the library's own copy drags
// (see LibraryCopyDrag), says while one is over it, and reports the dropped copy's id.
// Text, files or links dragged from other programs are refused.
class CopyDropArea : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CopyDropArea)
    Q_PROPERTY(bool containsDrag READ containsDrag NOTIFY containsDragChanged)

public:
    explicit CopyDropArea(QQuickItem *parent = nullptr);

    bool containsDrag() const { return m_containsDrag; }

Q_SIGNALS:
    void containsDragChanged();
    // The dropped copy's id, upper-case 8-4-4-4-12; one turn of the event loop after the drop.
    void copyDropped(const QString &copyID);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void setContainsDrag(bool contains);

    bool m_containsDrag = false;
};

} // namespace app
