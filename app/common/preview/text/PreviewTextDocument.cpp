/*
 * Holds a shared, read-only text and copies it into a view's own document on request. Replacing it
 * only emits a signal, so the receiver has to call fillInto again.
 */
#include "app/common/preview/text/PreviewTextDocument.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocumentFragment>

namespace app {

PreviewTextDocument::PreviewTextDocument(PreviewText::Document document, QObject *parent)
    : QObject(parent), m_document(std::move(document))
{
}

void PreviewTextDocument::replace(PreviewText::Document document)
{
    // Stored before the signal, so a directly connected slot already reads the new text.
    m_document = std::move(document);
    Q_EMIT replaced();
}

void PreviewTextDocument::fillInto(QObject *textDocument) const
{
    auto *quickDocument = qobject_cast<QQuickTextDocument *>(textDocument);
    if (!quickDocument || !quickDocument->textDocument())
        return;
    QTextDocument *target = quickDocument->textDocument();
    // Cleared before the null check, so a null text empties the view.
    target->clear();
    if (!m_document)
        return;
    QTextCursor cursor(target);
    cursor.insertFragment(QTextDocumentFragment(m_document.get()));
    // A fragment's first block joins the block it is inserted into, without its format.
    cursor.movePosition(QTextCursor::Start);
    cursor.setBlockFormat(m_document->begin().blockFormat());
}

} // namespace app
