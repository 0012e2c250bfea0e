/*
 * Derives what the link preview shows from the text of one copy. setItem splits the address and
 * works out its stripped form, and the other methods read the copy and those two results, so a new
 * copy has to come in through setItem. Stripping changes nothing here by itself: it hands the copy
 * and the shorter text to the edit callback, and the preview shows the result once setItem is
 * called with it.
 */
#include "app/common/preview/kinds/PreviewLinkFacts.h"

#include "app/common/style/GlassStyle.h"
#include "core/analysis/text/LinkMonogram.h"
#include "core/analysis/text/StripTracking.h"
#include "core/texts/VaviPanelText.h"
#include "kit/foundation/Graphemes.h"

#include <QQuickTextDocument>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Extra space between the address's lines, in points.
constexpr double addressLineSpacing = 3;

bool hasText(const std::optional<QString> &text) { return text && !text->isEmpty(); }

} // namespace

PreviewLinkFacts::PreviewLinkFacts(vavi::VaviItem item, Edit edit, QObject *parent)
    : QObject(parent), m_edit(std::move(edit))
{
    setItem(std::move(item));
}

void PreviewLinkFacts::setItem(vavi::VaviItem item)
{
    // The copy is replaced first because address() reads it; the parts and the stripped text are
    // then made from the same text.
    m_item = std::move(item);
    const QString text = address();
    m_parts = vavi::linkParts(text);
    // Without tracking parameters this is empty, which is what makes canStrip() false.
    m_stripped = m_parts.trackingCount > 0 ? vavi::stripTracking(text) : std::nullopt;
    // One signal serves every property, so it comes last, when all the values agree with the new
    // copy.
    Q_EMIT changed();
}

QString PreviewLinkFacts::title() const
{
    // An empty page title says nothing; the copy's own title does.
    return hasText(m_item.linkTitle) ? *m_item.linkTitle : vavi::VaviPanelText::title(m_item);
}

QString PreviewLinkFacts::monogram() const { return vavi::linkMonogram(m_item.host()); }

bool PreviewLinkFacts::canStrip() const { return m_stripped && *m_stripped != address(); }

QString PreviewLinkFacts::trackingText(qsizetype count)
{
    // Only exactly 1 takes the singular, so 0 gives "0 tracking parameters".
    return QString::number(count) + (count == 1 ? u" tracking parameter"_s : u" tracking parameters"_s);
}

QString PreviewLinkFacts::note(const vavi::VaviItem &item)
{
    if (!hasText(item.linkTitle))
        return u"No page title came with it. Nothing is fetched from the web."_s;
    const QString source = hasText(item.appName) ? *item.appName : u"the browser"_s;
    return u"Page title kept from "_s + source + u". Nothing is fetched from the web."_s;
}

void PreviewLinkFacts::strip()
{
    if (!canStrip() || !m_edit)
        return;
    // The edit may hand this preview the edited copy at once; keep what it needs.
    const vavi::VaviItem item = m_item;
    const QString stripped = *m_stripped;
    m_edit(item, stripped);
}

void PreviewLinkFacts::fillAddress(QObject *textDocument, const QColor &text, const QColor &struck) const
{
    auto *quickDocument = qobject_cast<QQuickTextDocument *>(textDocument);
    if (!quickDocument || !quickDocument->textDocument())
        return;
    QTextDocument *document = quickDocument->textDocument();
    document->clear();
    document->setDocumentMargin(0);
    document->setUndoRedoEnabled(false);

    QTextCharFormat plain;
    plain.setFont(GlassStyle::makeFont({"addressFont"_L1, 12.5, StyleFontWeight::regular, StyleFontDesign::monospaced}),
                  QTextCharFormat::FontPropertiesAll);
    plain.setForeground(text);
    // Starts as a copy of the plain format, so struck pieces keep the same font and differ only in
    // the line and colour.
    QTextCharFormat strikeOut = plain;
    strikeOut.setFontStrikeOut(true);
    strikeOut.setForeground(struck);

    QTextCursor cursor(document);
    QTextBlockFormat block;
    block.setLineHeight(addressLineSpacing, QTextBlockFormat::LineDistanceHeight);
    cursor.setBlockFormat(block);
    cursor.setBlockCharFormat(plain);
    // One allowance shared by base, pieces and fragment: a base of 1990 units written in full
    // leaves 10 for all that follows.
    qsizetype room = shownUnits;
    const auto put = [&](QStringView part, const QTextCharFormat &format) {
        const QStringView shown = kit::graphemeUnitsPrefix(part, room);
        if (shown.isEmpty())
            return;
        cursor.insertText(shown.toString(), format);
        room -= shown.size();
    };
    put(m_parts.base, plain);
    for (const vavi::LinkPiece &piece : m_parts.pieces) {
        if (room <= 0)
            break;
        put(piece.text, piece.isTracking ? strikeOut : plain);
    }
    // The fragment is never struck through, and it gets only the room the pieces left.
    put(m_parts.fragment, plain);
}

} // namespace app
