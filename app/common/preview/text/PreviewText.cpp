#include "app/common/preview/text/PreviewText.h"

#include "app/common/preview/text/PreviewTextCut.h"
#include "core/analysis/text/RtfReader.h"
#include "core/analysis/code/VaviCodeHighlighter.h"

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
    const auto [low, high] = std::minmax({color.red, color.green, color.blue});
    return (high - low) / 255.0;
}

bool isNearWhite(RichText::Color color)
{
    return std::min({color.red, color.green, color.blue}) / 255.0 > 0.9;
}

// Whether a run is drawn in the family it names: the first few families the shown text uses
// are, the others fall back to the preview's own font.
bool keepsFamily(const RichText::Run &run, QStringList &kept)
{
    if (!run.fontFamily)
        return false;
    if (kept.contains(*run.fontFamily))
        return true;
    if (kept.size() >= PreviewText::shownFamilies)
        return false;
    kept.append(*run.fontFamily);
    return true;
}

QTextCharFormat richFormat(const RichText::Run &run, bool keepFamily, const QFont &baseFont, Appearance appearance)
{
    QFont font = baseFont;
    if (keepFamily)
        font.setFamilies({*run.fontFamily});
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
    cursor.insertText(PreviewTextCut::of(text).shown(text), baseFormat(font, appearance));
    return document;
}

PreviewText::Document PreviewText::code(QStringView text, std::optional<vavi::VaviCodeLanguage> language,
                                        Appearance appearance)
{
    const QString kept = PreviewTextCut::of(text).shown(text);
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
        if (token.range.location < 0 || token.range.end() > kept.size())
            continue;
        std::fill_n(kinds.begin() + token.range.location, token.range.length, static_cast<int>(token.kind));
    }

    QTextCursor cursor(document.get());
    cursor.setBlockFormat(spacedBlock(PreviewTextStyle::codeLineSpacing));
    qsizetype start = 0;
    while (start < kept.size()) {
        const int kind = kinds[static_cast<std::size_t>(start)];
        qsizetype end = start + 1;
        while (end < kept.size() && kinds[static_cast<std::size_t>(end)] == kind)
            ++end;
        QTextCharFormat format = base;
        if (kind >= 0) {
            const auto tokenKind = static_cast<VaviCodeToken::Kind>(kind);
            format.setForeground(PreviewTextStyle::tokenColor(tokenKind, appearance));
            if (tokenKind == VaviCodeToken::Kind::keyword)
                format.setFont(PreviewTextStyle::previewCodeFont(QFont::DemiBold), QTextCharFormat::FontPropertiesAll);
        }
        cursor.insertText(kept.sliced(start, end - start), format);
        start = end;
    }
    return document;
}

PreviewText::Document PreviewText::rich(const vavi::VaviItem &item, Appearance appearance)
{
    if (!item.rtf)
        return {};
    return rich(item.rtf->bytes(), appearance);
}

PreviewText::Document PreviewText::rich(const QByteArray &rtf, Appearance appearance)
{
    // Lines are cut in what was read, so the reader reads well past the most that is shown.
    const auto read = vavi::RtfReader::read(rtf);
    if (!read)
        return {};
    const RichText &rich = *read;
    const PreviewTextCut cut = PreviewTextCut::of(rich.text);

    const QFont baseFont = PreviewTextStyle::previewTextFont();
    auto document = emptyDocument(baseFont);
    QTextCursor cursor(document.get());
    QStringList families;
    qsizetype run = 0;
    qsizetype formatted = -1; // the run `format` was made for
    QTextCharFormat format;
    qsizetype paragraph = 0;
    qsizetype paragraphStart = -1;
    for (const PreviewTextCut::Stretch &stretch : cut.stretches()) {
        qsizetype at = stretch.start;
        while (at < stretch.end()) {
            while (run < rich.runs.size() && rich.runs[run].end() <= at)
                ++run;
            if (run == rich.runs.size())
                break;
            // Text outside every run is not written, as it has no format of its own.
            at = std::max(at, rich.runs[run].start);
            if (at >= stretch.end())
                break;
            if (formatted != run) {
                formatted = run;
                format = richFormat(rich.runs[run], keepsFamily(rich.runs[run], families), baseFont, appearance);
            }
            qsizetype pieceEnd = std::min(stretch.end(), rich.runs[run].end());
            // Each paragraph's spacing is set on its block as its first text is written.
            while (paragraph < rich.paragraphs.size()
                   && rich.paragraphs[paragraph].start + rich.paragraphs[paragraph].length <= at)
                ++paragraph;
            if (paragraph < rich.paragraphs.size()) {
                const RichText::Paragraph &current = rich.paragraphs[paragraph];
                if (paragraphStart != current.start) {
                    paragraphStart = current.start;
                    cursor.setBlockFormat(spacedBlock(std::max(PreviewTextStyle::textLineSpacing, current.lineSpacing)));
                }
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
    const QString text = item.plainText();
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
