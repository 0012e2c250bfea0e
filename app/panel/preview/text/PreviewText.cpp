/*
 * Turns a copied item into a text document ready to show, with fonts and colours set as formats.
 * The build function picks the path by the item's kind: rich text goes through the RTF reader,
 * code through the highlighter, and the rest is written as plain text. Each path cuts the text to
 * a limited length, makes an empty document and writes into it through a cursor, setting the block
 * format before the text it applies to. Rich text that can't be read yields a null document, which
 * build answers with the plain form.
 */
#include "app/panel/preview/text/PreviewText.h"

#include "core/analysis/text/RtfReader.h"
#include "core/analysis/code/VaviCodeHighlighter.h"
#include "kit/foundation/Graphemes.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include <algorithm>
#include <vector>

namespace app {

namespace {

using vavi::RichText;
using vavi::VaviCodeToken;

std::shared_ptr<QTextDocument> emptyDocument(const QFont &font)
{
    auto document = std::make_shared<QTextDocument>();
    // The view pads the text itself; the document adds nothing around it.
    document->setDocumentMargin(0);
    document->setDefaultFont(font);
    document->setUndoRedoEnabled(false);
    return document;
}

QTextBlockFormat spacedBlock(qreal lineSpacing)
{
    QTextBlockFormat block;
    // LineDistanceHeight adds the given distance to the line's natural height, so larger fonts
    // within a line still get the room they need.
    block.setLineHeight(lineSpacing, QTextBlockFormat::LineDistanceHeight);
    return block;
}

QTextCharFormat baseFormat(const QFont &font, Appearance appearance)
{
    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    format.setForeground(PreviewTextStyle::textColor(appearance));
    return format;
}

// Red, green and blue on a 0–1 scale.
qreal chroma(RichText::Color color)
{
    // With an initializer list, minmax returns its values by copy, so they stay valid after this
    // statement. For (200, 100, 50) the result is 150 / 255, about 0.59, while a grey gives 0.
    const auto [low, high] = std::minmax({color.red, color.green, color.blue});
    return (high - low) / 255.0;
}

bool isNearWhite(RichText::Color color)
{
    // The darkest channel decides: 230 / 255 is just above 0.9 and counts as near white, 229 does
    // not. A yellow of (255, 255, 0) gives 0 and is kept as a highlight.
    return std::min({color.red, color.green, color.blue}) / 255.0 > 0.9;
}

QTextCharFormat richFormat(const RichText::Run &run, const QFont &baseFont, Appearance appearance)
{
    QFont font = baseFont;
    if (run.fontFamily)
        font.setFamilies({*run.fontFamily});
    // Sizes from the source are held between the two limits, so a tiny or huge font in the copy
    // can't make the preview unreadable.
    font.setPointSizeF(std::clamp(run.pointSize, PreviewTextStyle::smallestRichPointSize,
                                  PreviewTextStyle::largestRichPointSize));
    font.setBold(run.bold);
    font.setItalic(run.italic);
    font.setUnderline(run.underline);
    font.setStrikeOut(run.strike);

    QTextCharFormat format;
    format.setFont(font, QTextCharFormat::FontPropertiesAll);
    // Greys, black and white give way to the preview's own text colour, so dark text copied
    // from a light page stays readable in dark appearance; coloured text keeps its colour.
    if (run.foreground && chroma(*run.foreground) > 0.15)
        format.setForeground(QColor(run.foreground->red, run.foreground->green, run.foreground->blue));
    else
        format.setForeground(PreviewTextStyle::textColor(appearance));
    // White page backgrounds would light up the dark pane; highlights stay.
    if (run.background && !isNearWhite(*run.background))
        format.setBackground(QColor(run.background->red, run.background->green, run.background->blue));
    return format;
}

} // namespace

PreviewText::Document PreviewText::plain(QStringView text, Appearance appearance)
{
    const QFont font = PreviewTextStyle::previewTextFont();
    auto document = emptyDocument(font);
    QTextCursor cursor(document.get());
    cursor.setBlockFormat(spacedBlock(PreviewTextStyle::textLineSpacing));
    cursor.insertText(kit::graphemePrefix(text, shownLength).toString(), baseFormat(font, appearance));
    return document;
}

PreviewText::Document PreviewText::code(QStringView text, std::optional<vavi::VaviCodeLanguage> language,
                                        Appearance appearance)
{
    const QStringView kept = kit::graphemePrefix(text, shownLength);
    const QTextCharFormat base = baseFormat(PreviewTextStyle::previewCodeFont(), appearance);
    auto document = emptyDocument(PreviewTextStyle::previewCodeFont());
    QTextOption option = document->defaultTextOption();
    option.setWrapMode(QTextOption::NoWrap);
    document->setDefaultTextOption(option);

    // The kind of token over each code unit (-1 for none); a later token wins where two
    // overlap. The text is then written stretch by stretch, so offsets never need mapping to
    // document positions.
    std::vector<int> kinds(static_cast<std::size_t>(kept.size()), -1);
    for (const VaviCodeToken &token : vavi::VaviCodeHighlighter::tokens(kept, language)) {
        // A token reaching outside the kept text is dropped whole, as filling its range would
        // write beyond the vector.
        if (token.range.location < 0 || token.range.end() > kept.size())
            continue;
        std::fill_n(kinds.begin() + token.range.location, token.range.length, static_cast<int>(token.kind));
    }

    QTextCursor cursor(document.get());
    cursor.setBlockFormat(spacedBlock(PreviewTextStyle::codeLineSpacing));
    qsizetype start = 0;
    // Each pass writes the longest stretch of one kind. Kinds of 2, 2, -1, 2 give the stretches 0
    // to 2, 2 to 3 and 3 to 4; end starts one past start, so the loop always advances.
    while (start < kept.size()) {
        const int kind = kinds[static_cast<std::size_t>(start)];
        qsizetype end = start + 1;
        while (end < kept.size() && kinds[static_cast<std::size_t>(end)] == kind)
            ++end;
        QTextCharFormat format = base;
        if (kind >= 0) {
            const auto tokenKind = static_cast<VaviCodeToken::Kind>(kind);
            format.setForeground(PreviewTextStyle::tokenColor(tokenKind, appearance));
            // Keywords differ in weight as well as colour, so their font replaces the one taken
            // from the base format.
            if (tokenKind == VaviCodeToken::Kind::keyword)
                format.setFont(PreviewTextStyle::previewCodeFont(QFont::DemiBold), QTextCharFormat::FontPropertiesAll);
        }
        cursor.insertText(kept.sliced(start, end - start).toString(), format);
        start = end;
    }
    return document;
}

PreviewText::Document PreviewText::rich(const vavi::VaviItem &item, Appearance appearance)
{
    if (!item.rtf)
        return {};
    // Read a little past the cut so that a cluster crossing it is seen whole and left out.
    const auto read = vavi::RtfReader::read(*item.rtf, shownLength + 64);
    if (!read)
        return {};
    const RichText &rich = *read;
    const qsizetype length = kit::graphemeUnitsPrefix(rich.text, shownLength).size();

    const QFont baseFont = PreviewTextStyle::previewTextFont();
    auto document = emptyDocument(baseFont);
    QTextCursor cursor(document.get());
    // The paragraph index is kept across runs and moves forward only, which relies on runs and
    // paragraphs both being in ascending order.
    qsizetype paragraph = 0;
    qsizetype paragraphStart = -1;
    for (const RichText::Run &run : rich.runs) {
        qsizetype at = run.start;
        // A run crossing the cut is shortened, and one that starts beyond it writes nothing.
        const qsizetype runEnd = std::min(run.end(), length);
        const QTextCharFormat format = richFormat(run, baseFont, appearance);
        while (at < runEnd) {
            // Each paragraph's spacing is set on its block as its first text is written.
            while (paragraph < rich.paragraphs.size()
                   && rich.paragraphs[paragraph].start + rich.paragraphs[paragraph].length <= at)
                ++paragraph;
            qsizetype pieceEnd = runEnd;
            if (paragraph < rich.paragraphs.size()) {
                const RichText::Paragraph &current = rich.paragraphs[paragraph];
                // Starting from -1 makes the first paragraph count as new even at offset 0. Later
                // runs within the same paragraph leave its block format alone.
                if (paragraphStart != current.start) {
                    paragraphStart = current.start;
                    cursor.setBlockFormat(spacedBlock(std::max(PreviewTextStyle::textLineSpacing, current.lineSpacing)));
                }
                // A run is split where its paragraph ends. With paragraphs covering 0 to 6 and 6
                // to 10, a run from 4 to 10 is written as 4 to 6, then 6 to 10 under the second
                // paragraph's spacing.
                pieceEnd = std::min(pieceEnd, current.start + current.length);
            }
            cursor.insertText(QStringView(rich.text).sliced(at, pieceEnd - at).toString(), format);
            at = pieceEnd;
        }
    }
    return document;
}

PreviewText::Document PreviewText::build(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                                         Appearance appearance)
{
    const QString text = item.text.value_or(QString());
    switch (item.kind) {
    case vavi::VaviKind::richText:
        if (Document document = rich(item, appearance))
            return document;
        return plain(text, appearance);
    case vavi::VaviKind::code:
        return code(text, language, appearance);
    default:
        return plain(text, appearance);
    }
}

} // namespace app
