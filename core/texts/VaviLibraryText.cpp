#include "core/texts/VaviLibraryText.h"

#include "core/analysis/colour/VaviColorFormat.h"
#include "core/texts/VaviPanelText.h"
#include "core/records/TextCounts.h"
#include "kit/files/FileSizeText.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <array>

using namespace Qt::StringLiterals;

namespace vavi::VaviLibraryText {

namespace {

QString colourNotation(const VaviItem &item)
{
    const std::optional<VaviColorFormat> format = detectColorFormat(item.plainText());
    return vavi::title(format.value_or(VaviColorFormat::hex));
}

// The word of a kind in an edited copy's kind text, in kind declaration order.
QString editedWord(VaviKind kind)
{
    static const std::array<QString, 7> words{u"Text"_s, u"Rich text"_s, u"Link"_s, u"Image"_s,
                                              u"File"_s, u"Colour"_s,    u"Code"_s};
    return words[static_cast<std::size_t>(kind) % words.size()];
}

// The first two lines of `text` that hold more than white space; with `whole` false, `text` is
// the start of a longer text, and a line the cut may have shortened is not taken.
QList<QStringView> firstTwoLines(QStringView text, bool whole)
{
    QList<QStringView> lines;
    for (qsizetype start = 0; start <= text.size() && lines.size() < 2;) {
        qsizetype end = start;
        while (end < text.size() && !kit::isNewline(text.at(end).unicode()))
            ++end;
        if (end == text.size() && !whole)
            break;
        const QStringView trimmed = kit::trimmedWhiteSpace(text.sliced(start, end - start));
        if (!trimmed.isEmpty())
            lines.append(trimmed);
        start = end + 1;
    }
    return lines;
}

QStringList textFacts(const VaviItem &item, const QLocale &locale)
{
    if (const std::optional<QString> name = detailName(item))
        return {*name};
    // Only the first two lines that hold more than white space are wanted: a text of a
    // hundred thousand lines is not cut into all of them to caption one row, and a long text
    // whose first lines are near its start is not converted whole either. A one-line text is
    // counted whole.
    constexpr qsizetype headBytes = 16 * 1024;
    QString text = item.text ? item.text->leading(headBytes) : QString();
    bool whole = !item.text || item.text->utf8().size() <= headBytes;
    QList<QStringView> lines = firstTwoLines(text, whole);
    if (lines.size() < 2 && !whole) {
        text = item.plainText();
        whole = true;
        lines = firstTwoLines(text, whole);
    }
    if (lines.size() <= 1)
        return {countText(kit::graphemeCount(text), u"character", locale)};
    // The title shows the first line, so the caption adds the second; a custom title leaves
    // the first line unseen.
    const bool titled = item.customTitle && !item.customTitle->isEmpty();
    return {kit::graphemePrefix(titled ? lines[0] : lines[1], 120).toString()};
}

} // namespace

QString kindText(const VaviItem &item, std::optional<VaviCodeLanguage> language)
{
    if (item.original) {
        if (item.original->kind == VaviKind::richText)
            return u"Text, edited · rich text kept"_s;
        return editedWord(item.kind) + u", edited"_s;
    }
    switch (item.kind) {
    case VaviKind::text:
        if (item.isSensitive)
            return item.details.contains(VaviDetail::oneTimeCode) ? u"One-time code, hidden"_s : u"Sensitive, hidden"_s;
        if (const std::optional<QString> name = detailName(item))
            return detailPrefix + *name;
        return u"Text"_s;
    case VaviKind::richText:
        return u"Text, rich text kept"_s;
    case VaviKind::link:
        return u"Link"_s;
    case VaviKind::image:
        return u"Image"_s;
    case VaviKind::file:
        return u"File"_s;
    case VaviKind::color:
        return u"Colour · "_s + colourNotation(item);
    case VaviKind::code:
        return language ? u"Code · "_s + vavi::title(*language) : u"Code"_s;
    }
    return u"Text"_s;
}

std::optional<QString> detailName(const VaviItem &item)
{
    if (!VaviPanelText::isShortDetail(item))
        return std::nullopt;
    if (item.details.contains(VaviDetail::email))
        return u"email address"_s;
    if (item.details.contains(VaviDetail::phone))
        return u"phone number"_s;
    if (item.details.contains(VaviDetail::number))
        return u"number"_s;
    return std::nullopt;
}

QString pixelSizeText(const VaviImageInfo &image)
{
    return VaviPanelText::imageSizeText(image) + u" pixels"_s;
}

QString countText(qint64 count, QStringView word, const QLocale &locale)
{
    return locale.toString(count) + u' ' + word + (count == 1 ? u""_s : u"s"_s);
}

QString countsText(QStringView text, const QLocale &locale)
{
    const TextCounts counts = TextCounts::of(text);
    return countText(counts.characters, u"character", locale) + VaviPanelText::factSeparator
           + countText(counts.words, u"word", locale) + VaviPanelText::factSeparator
           + countText(counts.lines, u"line", locale);
}

QStringList facts(const VaviItem &item, std::optional<VaviCodeLanguage> language, std::optional<qint64> fileSize,
                  const QLocale &locale)
{
    switch (item.kind) {
    case VaviKind::text:
    case VaviKind::richText:
        return textFacts(item, locale);
    case VaviKind::link:
        return {item.host().value_or(u"link"_s)};
    case VaviKind::image: {
        QStringList list;
        if (item.image && item.image->width > 0)
            list.append(VaviPanelText::imageSizeText(*item.image));
        list.append(VaviPanelText::imageTypeLabel(item.image ? std::optional(item.image->type) : std::nullopt));
        return list;
    }
    case VaviKind::file: {
        // The panel's file text always names something, so it always comes first.
        QStringList list{VaviPanelText::fileText(item)};
        if (fileSize)
            list.append(kit::fileSizeText(*fileSize));
        return list;
    }
    case VaviKind::color:
        return {colourNotation(item) + u" colour"_s};
    case VaviKind::code: {
        QStringList list;
        if (language)
            list.append(vavi::title(*language));
        list.append(countText(TextCounts::of(item.plainText()).lines, u"line", locale));
        return list;
    }
    }
    return {};
}

std::optional<VaviDetail> cardDetail(const VaviItem &item)
{
    if (item.isSensitive || (item.kind != VaviKind::text && item.kind != VaviKind::richText)
        || !VaviPanelText::isShortDetail(item))
        return std::nullopt;
    for (const VaviDetail detail : {VaviDetail::email, VaviDetail::phone, VaviDetail::number}) {
        if (item.details.contains(detail))
            return detail;
    }
    return std::nullopt;
}

} // namespace vavi::VaviLibraryText
