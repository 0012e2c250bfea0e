/*
 * Helpers for tests of built text documents: two look up the formatting at a word, and one makes
 * an item to build from. Both lookups use the first match in the plain text as a position in the
 * document, which works because plain text has one character for each block break.
 */
#pragma once

#include "core/records/VaviItem.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QUuid>

#include <optional>

namespace previewtest {

// The character format at the first occurrence of a word in a built document.
inline std::optional<QTextCharFormat> formatAt(const QTextDocument &document, const QString &word)
{
    const qsizetype at = document.toPlainText().indexOf(word);
    if (at < 0)
        return std::nullopt;
    const QTextBlock block = document.findBlock(static_cast<int>(at));
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
        const QTextFragment piece = fragment.fragment();
        // The end is exclusive: a fragment at 4 with length 3 covers 4, 5 and 6.
        if (piece.position() <= at && at < piece.position() + piece.length())
            return piece.charFormat();
    }
    return std::nullopt;
}

inline QTextBlockFormat blockFormatAt(const QTextDocument &document, const QString &word)
{
    // Unlike formatAt, this does not report a missing word, so the word must be in the document.
    return document.findBlock(static_cast<int>(document.toPlainText().indexOf(word))).blockFormat();
}

inline vavi::VaviItem textItem(vavi::VaviKind kind, const QString &text, std::optional<QByteArray> rtf = std::nullopt,
                           QUuid id = QUuid::createUuid())
{
    vavi::VaviItem made;
    made.id = id;
    made.kind = kind;
    made.text = text;
    if (rtf)
        made.rtf = kit::PackedBytes(*rtf);
    // Comes from the text alone, so equal texts share a fingerprint even when their ids differ.
    made.fingerprint = QString::number(qHash(text), 16);
    return made;
}

} // namespace previewtest
