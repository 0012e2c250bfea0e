/*
 * Builds the caption of a library entry in two forms: a row, whose date and facts are returned
 * apart, and a card, whose date is joined on as the last fact when asked for. Both collect short
 * strings in reading order and join them with one separator, so an absent fact leaves no gap. The
 * item's kind picks a card's facts, while a row takes a list worked out elsewhere and puts its own
 * notes before it. For a sensitive item the row swaps that list for a note on its expiry or the
 * word "hidden".
 */
#include "core/texts/VaviLibraryText.h"

#include "core/analysis/text/TextCase.h"
#include "core/texts/VaviPanelText.h"
#include "kit/files/FileSizeText.h"

using namespace Qt::StringLiterals;

namespace vavi::VaviLibraryText {

namespace {

// `showsDate` also picks the form: with a date, an image, link or file gives at most one fact,
// before `cardLine` adds the date. Without one, links and files can give two.
QStringList cardFacts(const VaviItem &item, std::optional<VaviCodeLanguage> language, std::optional<qint64> fileSize,
                      ShowsDate showsDate)
{
    const bool grid = showsDate == ShowsDate::yes;
    QStringList list;
    switch (item.kind) {
    case VaviKind::text:
    case VaviKind::richText:
        // A sensitive text skips its detail name and falls through to the app name alone.
        if (!item.isSensitive) {
            if (const std::optional<QString> name = detailName(item)) {
                list.append(upperFirst(*name));
                // Leaves the switch, so the detail name replaces the app name instead of standing
                // beside it.
                break;
            }
        }
        if (item.appName)
            list.append(*item.appName);
        break;
    case VaviKind::image:
        if (grid && item.image && item.image->width > 0)
            list.append(VaviPanelText::imageSizeText(*item.image));
        else if (item.appName)
            list.append(*item.appName);
        break;
    case VaviKind::link:
        if (grid) {
            // The host comes first, then the app name, then the fixed word, so a grid link always
            // has a fact.
            list.append(item.host().value_or(item.appName.value_or(u"Link"_s)));
        } else {
            if (item.appName)
                list.append(*item.appName);
            list.append(u"link"_s);
        }
        break;
    case VaviKind::file:
        if (grid) {
            // In the grid a known size takes the place of the file text; the other form shows the
            // text and then the size.
            list.append(fileSize ? kit::fileSizeText(*fileSize) : VaviPanelText::fileText(item));
        } else {
            list.append(VaviPanelText::fileText(item));
            if (fileSize)
                list.append(kit::fileSizeText(*fileSize));
        }
        break;
    case VaviKind::code:
        if (language)
            list.append(vavi::title(*language));
        if (item.appName)
            list.append(*item.appName);
        break;
    case VaviKind::color:
        if (item.appName)
            list.append(*item.appName);
        break;
    }
    if (list.isEmpty() && item.appName)
        list.append(*item.appName);
    return list;
}

} // namespace

RowLine rowLine(const VaviItem &item, std::optional<VaviCodeLanguage> language, std::optional<qint64> fileSize,
                kit::Date now, const Calendar &calendar, const QLocale &locale)
{
    // Facts are not worked out for a sensitive item, since the overload called here would leave
    // them out anyway.
    return rowLine(item, item.isSensitive ? QStringList() : facts(item, language, fileSize, locale), now, calendar,
                   locale);
}

// Takes finished facts, so a caller can reuse one list with a later `now`; only the date and the
// expiry note depend on the time.
RowLine rowLine(const VaviItem &item, const QStringList &facts, kit::Date now, const Calendar &calendar,
                const QLocale &locale)
{
    QStringList list;
    // A picture too large to decode has no thumbnail: the row says why its square shows none
    // first, where the caption is cut last.
    if (item.kind == VaviKind::image && !item.isSensitive && item.image && item.image->isTooLargeToDecode())
        list.append(VaviPanelText::tooLargeToPreview.toString());
    if (item.appName)
        list.append(*item.appName);
    // A sensitive copy's row never shows what it holds.
    if (item.isSensitive)
        list.append(item.expiresAt ? VaviPanelText::forgetsText(*item.expiresAt, now) : u"hidden"_s);
    else
        list.append(facts);
    return {.date = shortDate(item.date, now, calendar, locale), .facts = list.join(VaviPanelText::factSeparator)};
}

QString cardLine(const VaviItem &item, std::optional<VaviCodeLanguage> language, std::optional<qint64> fileSize,
                 kit::Date now, ShowsDate showsDate, const Calendar &calendar, const QLocale &locale)
{
    // The same `showsDate` goes to both steps, so the one-fact form and the date always come
    // together.
    QStringList list = cardFacts(item, language, fileSize, showsDate);
    if (showsDate == ShowsDate::yes)
        list.append(shortDate(item.date, now, calendar, locale));
    // With no facts and no date the result is an empty string.
    return list.join(VaviPanelText::factSeparator);
}

} // namespace vavi::VaviLibraryText
