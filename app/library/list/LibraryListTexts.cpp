/*
 * Words the empty list, the sort menu and long titles purely from the arguments given, keeping no
 * state between calls. An empty list's face is settled in a fixed order: a search first, then a
 * problem, and only then the section.
 */
#include "app/library/list/LibraryListTexts.h"

#include "core/texts/VaviPanelText.h"
#include "kit/foundation/EnumNames.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app::LibraryListTexts {

EmptyFace emptyFace(const QString &query, const vavi::VaviLibrarySection &section,
                    const std::optional<QString> &problem)
{
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // An empty query passes this test too and counts as no search. A line break is not blank here,
    // so a query holding one is quoted as a search.
    if (!std::all_of(query.cbegin(), query.cend(), blank)) {
        return {u"magnifyingglass"_s, u"Nothing matches \u201C"_s + query + u"\u201D"_s,
                u"Try fewer words, or a time word like \u201Cyesterday\u201D."_s};
    }
    // A list emptied by a closed history must not invite copying as if all were well.
    if (problem)
        return {u"nosign"_s, *problem, QString()};
    const QString copyAnything = u"Copy anything and it shows up here. It stays on this Mac, encrypted."_s;
    using Case = vavi::VaviLibrarySection::Case;
    switch (section.which) {
    case Case::kind: {
        const vavi::VaviPanelText::EmptyState state = vavi::VaviPanelText::emptyState(section.filter);
        return {u"tray"_s, state.title, state.message};
    }
    case Case::pinboard:
        return {u"tray"_s, u"This pinboard is empty"_s,
                u"Drag copies here from the list, or use Add to Pinboard on any copy."_s};
    case Case::today:
        return {u"tray"_s, u"Nothing copied today"_s, copyAnything};
    case Case::pinned:
        return {u"tray"_s, u"No pins yet"_s,
                u"Press \u2318P on a copy to pin it. Pins never expire, and they show in Pellmar Corvel too."_s};
    // These leave the switch for the general face below, as would a value that no case names.
    case Case::app:
    case Case::all:
        break;
    }
    return {u"tray"_s, u"Your clipboard history starts here"_s, copyAnything};
}

QStringList sortMenuTitles(vavi::VaviLibrarySort current)
{
    QStringList titles;
    // A title's index is its order's position in allCases.
    for (const vavi::VaviLibrarySort sort : kit::allCases<vavi::VaviLibrarySort>())
        titles.append((sort == current ? u"\u2713 "_s : u"    "_s) + kit::enumTitle(sort));
    return titles;
}

QString shownTitle(const QString &title)
{
    constexpr qsizetype shownLength = 1'000;
    if (title.size() <= shownLength)
        return title;
    // With a high surrogate at index 999, its low half sits at 1000, beyond the cut, so the cut
    // drops to 999 and the whole character goes.
    qsizetype cut = shownLength;
    if (title.at(cut - 1).isHighSurrogate())
        --cut;
    return title.first(cut);
}

} // namespace app::LibraryListTexts
