#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vavi {
class VaviLibraryViewModel;
}

namespace app {

// The drop target over one card of a pinboard page; it takes only the library's own copy drags.
// While a card of the same page is dragged (`dragging`), entering this card moves the dragged
// copy to this card's place on the board at once, so the grid reorders under the pointer and
// the drop only ends the gesture. A copy dragged in from elsewhere (no card of the page is
// being dragged) is put on the board in front of this card when it is dropped. A card or board
// that is gone by then changes nothing. Main thread only.
class ReorderDrop : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The library's view model (a vavi::VaviLibraryViewModel); any other object is taken as none.
    Q_PROPERTY(QObject *model READ modelObject WRITE setModelObject NOTIFY modelChanged)
    // The page's board and this card's copy, ids as text.
    Q_PROPERTY(QString board READ board WRITE setBoard NOTIFY boardChanged)
    Q_PROPERTY(QString item READ item WRITE setItem NOTIFY itemChanged)
    // The copy of the page's card being dragged, or "".
    Q_PROPERTY(QString dragging READ dragging WRITE setDragging NOTIFY draggingChanged)
    Q_PROPERTY(bool containsDrag READ containsDrag NOTIFY containsDragChanged)

public:
    explicit ReorderDrop(QQuickItem *parent = nullptr);

    QObject *modelObject() const;
    void setModelObject(QObject *model);
    QString board() const { return m_board; }
    void setBoard(const QString &board);
    QString item() const { return m_item; }
    void setItem(const QString &item);
    QString dragging() const { return m_dragging; }
    void setDragging(const QString &dragging);
    bool containsDrag() const { return m_containsDrag; }

    // The live step as a card of the page enters this one: the dragged copy takes this card's
    // place. True when the board was asked to move it.
    Q_INVOKABLE bool enter();
    // A copy from elsewhere dropped here: put on the board in front of this card (moved there
    // when the board holds it already).
    Q_INVOKABLE void place(const QString &copyID);

Q_SIGNALS:
    void modelChanged();
    void boardChanged();
    void itemChanged();
    void draggingChanged();
    void containsDragChanged();
    // A drag of the page's own card was dropped here: the page ends it at once.
    void cardDropped();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Where this card's copy stands among the board's copies, in board order.
    std::optional<qsizetype> position() const;
    void setContainsDrag(bool contains);

    QPointer<vavi::VaviLibraryViewModel> m_model;
    QString m_board;
    QString m_item;
    QString m_dragging;
    bool m_containsDrag = false;
};

} // namespace app
