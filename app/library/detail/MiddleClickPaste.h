#pragma once

#include "app/library/detail/DraftPieces.h"

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace app {

// The paste of a middle click into an editor box: X pastes its selection (PRIMARY) where the
// click points, and the box would lay out whatever it is at once. Like the paste key's text, a
// selection too long for the box (see DraftPieces::insert) never reaches it: it goes into the
// saver's text through the pieces, which cut the text anew (and say where it ends, for the
// cursor). A shorter one is left to the box. A drop needs no such way: a text box of Qt Quick
// takes no drops. Main thread only.
class MiddleClickPaste : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The text box watched: a TextEdit or a TextArea.
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
    Q_PROPERTY(app::DraftPieces *draft READ draft WRITE setDraft NOTIFY draftChanged)
    // The box's piece, or -1 for the one box of a text shown whole.
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)

public:
    explicit MiddleClickPaste(QObject *parent = nullptr);

    QQuickItem *target() const { return m_box; }
    void setTarget(QQuickItem *box);
    DraftPieces *draft() const { return m_pieces; }
    void setDraft(DraftPieces *pieces);
    int row() const { return m_row; }
    void setRow(int row);

Q_SIGNALS:
    void targetChanged();
    void draftChanged();
    void rowChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // `text` put at the box's point `at` through the pieces; false when the box takes it itself.
    bool pasteAt(QPointF at, const QString &text);

    QPointer<QQuickItem> m_box;
    QPointer<DraftPieces> m_pieces;
    int m_row = -1;
    // The release of a middle click whose paste the pieces took: the box must not paste again.
    bool m_swallowsRelease = false;
};

} // namespace app
