/*
 * Turns an item into the map a card's picture is drawn from, with `kind` telling the view which
 * other keys to expect. The function `of` chooses: a sensitive item is hidden whatever its kind,
 * and otherwise the kind picks one builder. Text goes out either as plain strings, mostly
 * shortened through shownTitle, or, for code, as escaped markup coloured per token. Nothing is
 * kept between calls.
 */
#include "app/library/cards/CardPictureFacts.h"

#include "app/library/list/LibraryListTexts.h"
#include "app/common/pictures/RowPicture.h"
#include "core/analysis/code/VaviCodeHighlighter.h"
#include "core/analysis/colour/ColorParser.h"
#include "core/analysis/text/LinkMonogram.h"
#include "core/texts/VaviLibraryText.h"
#include "core/texts/VaviPanelText.h"

#include <QColor>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace app::CardPictureFacts {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case 0x000A: case 0x000B: case 0x000C: case 0x000D: case 0x0085: case 0x2028: case 0x2029:
        return true;
    default:
        return false;
    }
}

// Other white space, such as a no-break space, stays.
QStringView trimmedOfSpacesAndTabs(QStringView line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && (line[start] == u' ' || line[start] == u'\t'))
        ++start;
    while (end > start && (line[end - 1] == u' ' || line[end - 1] == u'\t'))
        --end;
    return line.sliced(start, end - start);
}

// `units` of the text, one fewer when that would end inside a surrogate pair.
QStringView headOf(QStringView text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    // A high surrogate in the last place kept has its low half beyond the cut. With 5 units and
    // one at index 4, the head is 4 units long.
    if (units > 0 && text[units - 1].isHighSurrogate())
        --units;
    return text.first(units);
}

// Escaped for a styled text view, with what HTML would fold kept as written: each line break
// a break, each space and tab a fixed space (a tab as four).
void appendEscaped(QString &out, QStringView piece)
{
    // Goes unit by unit. The two halves of a surrogate pair both take the default branch one after
    // the other, so the pair arrives whole.
    for (const QChar c : piece) {
        switch (c.unicode()) {
        case u'<': out += u"&lt;"_s; break;
        case u'>': out += u"&gt;"_s; break;
        case u'&': out += u"&amp;"_s; break;
        case u'"': out += u"&quot;"_s; break;
        case u' ': out += u"&nbsp;"_s; break;
        case u'\t': out += u"&nbsp;&nbsp;&nbsp;&nbsp;"_s; break;
        default:
            if (isLineBreak(c))
                out += u"<br>"_s;
            else
                out += c;
        }
    }
}

// Takes nothing of the item's content into the map, only when it expires.
QVariantMap hidden(const vavi::VaviItem &item, kit::Date now)
{
    QString caption = u"Hidden"_s;
    if (item.expiresAt)
        caption += u" · "_s + vavi::VaviPanelText::forgetsText(*item.expiresAt, now);
    return {{u"kind"_s, u"hidden"_s}, {u"caption"_s, caption}};
}

QVariantMap detail(const vavi::VaviItem &item, vavi::VaviDetail which)
{
    const QString value = LibraryListTexts::shownTitle(item.plainText().trimmed());
    QString caption;
    // An email address keeps an empty caption; every detail other than phone and email reads as a
    // number.
    if (which == vavi::VaviDetail::phone)
        caption = u"Phone number"_s;
    else if (which != vavi::VaviDetail::email)
        caption = u"Number"_s;
    return {{u"kind"_s, u"detail"_s},
            {u"email"_s, which == vavi::VaviDetail::email},
            {u"value"_s, value},
            {u"caption"_s, caption}};
}

QVariantMap excerpt(const vavi::VaviItem &item)
{
    // Lines a, b and c give `first` a, `rest` b and c joined by a line feed, and `single` false.
    // An empty text gives two empty strings and `single` true.
    const QStringList lines = excerptLines(item.plainText());
    return {{u"kind"_s, u"excerpt"_s},
            {u"first"_s, lines.isEmpty() ? QString() : lines.constFirst()},
            {u"rest"_s, lines.mid(1).join(u'\n')},
            {u"single"_s, lines.size() < 2},
            {u"tint"_s, excerptTint(item.appID)}};
}

QVariantMap link(const vavi::VaviItem &item)
{
    // May be absent: the monogram then gets the empty optional, and the host line shows an empty
    // string.
    const std::optional<QString> host = item.host();
    return {{u"kind"_s, u"link"_s},
            {u"monogram"_s, vavi::linkMonogram(host)},
            {u"title"_s, LibraryListTexts::shownTitle(item.linkTitle.value_or(item.title()))},
            {u"host"_s, LibraryListTexts::shownTitle(host.value_or(QString()))}};
}

QVariantMap colour(const vavi::VaviItem &item)
{
    // Stays transparent when the item has no text or the text does not parse as a colour.
    QColor fill = Qt::transparent;
    if (item.text) {
        // Parsed channels may lie outside 0 to 1, so each is clamped first: 1.2 becomes 1.
        if (const std::optional<vavi::ColorParser::RGBA> parsed = vavi::ColorParser::parse(item.text->toString()))
            fill = QColor::fromRgbF(static_cast<float>(std::clamp(parsed->r, 0.0, 1.0)),
                                    static_cast<float>(std::clamp(parsed->g, 0.0, 1.0)),
                                    static_cast<float>(std::clamp(parsed->b, 0.0, 1.0)),
                                    static_cast<float>(std::clamp(parsed->a, 0.0, 1.0)));
    }
    // The colour as it was written comes first; the stored hex serves only an item without text.
    const QString label = item.text ? item.plainText() : item.colorHex.value_or(QString());
    return {{u"kind"_s, u"colour"_s},
            {u"fill"_s, fill},
            {u"label"_s, LibraryListTexts::shownTitle(label)},
            {u"labelSize"_s, item.text && item.text->utf16Size() > 9 ? 13 : 15},
            {u"labelDark"_s, PictureRules::isDarkColour(item)}};
}

QVariantMap code(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language)
{
    // Both appearances are marked up at once, so the view can switch between them without asking
    // again.
    const QString text = item.plainText();
    return {{u"kind"_s, u"code"_s},
            {u"light"_s, codeMarkup(text, language, Appearance::light)},
            {u"dark"_s, codeMarkup(text, language, Appearance::dark)}};
}

} // namespace

QStringList excerptLines(QStringView text, qsizetype most)
{
    QStringList lines;
    qsizetype start = 0;
    // `most` counts the lines kept, so blank ones do not use it up. Start may equal the size,
    // which gives one last empty piece after a closing break, and that is dropped like any blank
    // line.
    while (start <= text.size() && lines.size() < most) {
        qsizetype end = start;
        while (end < text.size() && !isLineBreak(text[end]))
            ++end;
        const QStringView line = trimmedOfSpacesAndTabs(text.sliced(start, end - start));
        if (!line.isEmpty())
            lines.append(LibraryListTexts::shownTitle(line.toString()));
        // A CR LF pair is one break; the empty piece between them would be dropped anyway.
        start = end + 1;
    }
    return lines;
}

QString excerptTint(const std::optional<QString> &appID)
{
    // An absent id equals no string and ends as plain.
    if (appID == u"com.apple.Notes"_s)
        return u"notes"_s;
    if (appID == u"com.apple.MobileSMS"_s)
        return u"messages"_s;
    return u"plain"_s;
}

QString codeMarkup(QStringView code, std::optional<vavi::VaviCodeLanguage> language, Appearance appearance)
{
    // Cut before highlighting, so token ranges index the excerpt and long code costs no more than
    // its head.
    const QStringView excerpt = headOf(code, codeExcerptUnits);
    // The token kind over each unit (-1 for none); a later token wins where two overlap.
    std::vector<int> kinds(static_cast<std::size_t>(excerpt.size()), -1);
    for (const vavi::VaviCodeToken &token : vavi::VaviCodeHighlighter::tokens(excerpt, language)) {
        // Keeps the fill below inside the vector: a token that is empty, starts below 0 or runs
        // past the excerpt is skipped whole.
        if (token.range.location < 0 || token.range.length <= 0 || token.range.end() > excerpt.size())
            continue;
        std::fill_n(kinds.begin() + token.range.location, token.range.length, static_cast<int>(token.kind));
    }
    QString out;
    out.reserve(excerpt.size() * 2);
    qsizetype start = 0;
    // Each round writes one run of units of equal kind. Kinds 0, 0, -1, 0 make three runs, and
    // neighbouring tokens of one kind share a single font element. End starts one past start, so
    // every round moves on.
    while (start < excerpt.size()) {
        const int kind = kinds[static_cast<std::size_t>(start)];
        qsizetype end = start + 1;
        while (end < excerpt.size() && kinds[static_cast<std::size_t>(end)] == kind)
            ++end;
        if (kind >= 0) {
            const QColor colour =
                PreviewTextStyle::tokenColor(static_cast<vavi::VaviCodeToken::Kind>(kind), appearance);
            // QColor::name gives #rrggbb, which needs no escaping inside the attribute.
            out += u"<font color=\""_s + colour.name() + u"\">"_s;
            appendEscaped(out, excerpt.sliced(start, end - start));
            out += u"</font>"_s;
        } else {
            appendEscaped(out, excerpt.sliced(start, end - start));
        }
        start = end;
    }
    return out;
}

QVariantMap of(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language, kit::Date now)
{
    // Must come before the switch, or a sensitive item would show its content by kind.
    if (item.isSensitive)
        return hidden(item, now);
    switch (item.kind) {
    case vavi::VaviKind::text:
    case vavi::VaviKind::richText:
        // Text that is a single detail, such as a phone number, gets its own look; all other text
        // falls to the excerpt.
        if (const std::optional<vavi::VaviDetail> which = vavi::VaviLibraryText::cardDetail(item))
            return detail(item, *which);
        return excerpt(item);
    case vavi::VaviKind::link:
        return link(item);
    case vavi::VaviKind::image:
        // A picture too large to decode has no thumbnail to wait for: the card says so.
        return {{u"kind"_s, u"image"_s},
                {u"width"_s, item.image ? item.image->width : 0.0},
                {u"height"_s, item.image ? item.image->height : 0.0},
                {u"tooLarge"_s, item.image && item.image->isTooLargeToDecode()
                                    ? vavi::VaviPanelText::tooLargeToPreview.toString()
                                    : QString()}};
    case vavi::VaviKind::file:
        // Of several files only the first path is given; a missing or empty list gives an empty
        // path.
        return {{u"kind"_s, u"file"_s},
                {u"path"_s, item.filePaths && !item.filePaths->isEmpty() ? item.filePaths->constFirst() : QString()}};
    case vavi::VaviKind::color:
        return colour(item);
    case vavi::VaviKind::code:
        return code(item, language);
    }
    // Reached only by a kind outside the cases above, which is shown as text.
    return excerpt(item);
}

} // namespace app::CardPictureFacts
