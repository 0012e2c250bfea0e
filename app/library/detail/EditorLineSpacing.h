#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextDocument;

namespace app {

// Space between the lines of a text box: `spacing` pixels of leading under every line of the
// box's document. The box's text element has no line height of its own, so each block of its
// document carries it; blocks the document makes anew (a whole text set, a line typed or pasted)
// get it as they come. Spacing a text just set is kept out of the undo history, and spacing after
// an edit joins the edit's own step, so Undo takes back text, never only the spacing. Main thread
// only.
class EditorLineSpacing : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)
    Q_PROPERTY(qreal spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)

public:
    explicit EditorLineSpacing(QObject *parent = nullptr);

    QQuickTextDocument *document() const { return m_document; }
    void setDocument(QQuickTextDocument *document);
    qreal spacing() const { return m_spacing; }
    void setSpacing(qreal spacing);

Q_SIGNALS:
    void documentChanged();
    void spacingChanged();

private:
    // Gives the blocks holding units `from` to `to` the spacing where they lack it.
    void space(int from, int to);
    QTextDocument *textDocument() const;

    QPointer<QQuickTextDocument> m_document;
    QMetaObject::Connection m_changes;
    qreal m_spacing = 0;
    bool m_applying = false;
};

} // namespace app
