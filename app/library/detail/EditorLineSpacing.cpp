/*
 * Keeps every block of a text box's document at one line distance. Attaching a document or
 * changing the spacing goes over the whole text, while `contentsChange` hands `space` only the
 * stretch just altered. `space` first gathers the blocks that lack the spacing and then formats
 * them in one edit block, with `m_applying` stopping the calls its own change sets off.
 */
#include "app/library/detail/EditorLineSpacing.h"

#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace app {

EditorLineSpacing::EditorLineSpacing(QObject *parent) : QObject(parent) {}

QTextDocument *EditorLineSpacing::textDocument() const
{
    return m_document ? m_document->textDocument() : nullptr;
}

void EditorLineSpacing::setDocument(QQuickTextDocument *document)
{
    if (document == m_document)
        return;
    disconnect(m_changes);
    m_document = document;
    if (QTextDocument *text = textDocument()) {
        m_changes = connect(text, &QTextDocument::contentsChange, this,
                            [this](int from, int, int added) { space(from, from + added); });
        space(0, text->characterCount());
    }
    Q_EMIT documentChanged();
}

void EditorLineSpacing::setSpacing(qreal spacing)
{
    // The spacing starts at 0, and a fuzzy comparison with 0 matches only 0, so the first other
    // value gets through.
    if (qFuzzyCompare(spacing, m_spacing))
        return;
    m_spacing = spacing;
    if (QTextDocument *text = textDocument())
        space(0, text->characterCount());
    Q_EMIT spacingChanged();
}

void EditorLineSpacing::space(int from, int to)
{
    QTextDocument *text = textDocument();
    // Spacing blocks changes the document again; that change finds them spaced.
    if (!text || m_applying)
        return;
    QList<QTextBlock> unspaced;
    // A block starting right at `to` is included: after 5 units put in at 10, the one beginning at
    // 15 is looked at too.
    for (QTextBlock block = text->findBlock(from); block.isValid() && block.position() <= to; block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        if (format.lineHeightType() != QTextBlockFormat::LineDistanceHeight || format.lineHeight() != m_spacing)
            unspaced.append(block);
    }
    if (unspaced.isEmpty())
        return;
    m_applying = true;
    QTextBlockFormat spaced;
    spaced.setLineHeight(m_spacing, QTextBlockFormat::LineDistanceHeight);
    // A text just set has no undo history yet: spacing it makes none either. Otherwise the
    // spacing joins the edit that made the blocks.
    const bool fresh = !text->isUndoAvailable();
    // Remembered so that a document with undo switched off stays that way.
    const bool undoing = text->isUndoRedoEnabled();
    if (fresh)
        text->setUndoRedoEnabled(false);
    QTextCursor cursor(text);
    cursor.joinPreviousEditBlock();
    for (const QTextBlock &block : unspaced) {
        cursor.setPosition(block.position());
        // Merging sets the line height alone and leaves the block's other formatting as it was.
        cursor.mergeBlockFormat(spaced);
    }
    cursor.endEditBlock();
    if (fresh)
        text->setUndoRedoEnabled(undoing);
    // Lowered only after the edit block has closed, since closing it is what announces the change.
    m_applying = false;
}

} // namespace app
