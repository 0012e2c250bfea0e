/*
 * Works out what the results card shows from one Facts value, without keeping any state.
 * PanelResultsLook::of is the way in: it asks one helper for each part, picks the banner before
 * filling its texts, and then passes the count line and banner texts through viewText. The helpers
 * are mostly chains of early returns, so the order of their tests is the order of precedence.
 */
#include "app/panel/cards/PanelResultsLook.h"

#include "app/common/ViewText.h"
#include "core/texts/VaviPanelText.h"
#include "core/records/VaviTitle.h"

#include <array>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The pills' symbols, one per filter in declaration order.
constexpr std::array<std::u16string_view, kit::enumCount<vavi::VaviFilter>()> filterSymbols{
    u"square.grid.2x2", u"pin", u"text.alignleft", u"link",
    u"photo", u"doc", u"circle.lefthalf.filled", u"chevron.left.forwardslash.chevron.right",
};

} // namespace

PanelResultsLook PanelResultsLook::of(const Facts &facts)
{
    PanelResultsLook look;
    look.pills = pillsFor(facts);
    look.countLine = countLineFor(facts);
    // countLineFor tests the same optional first, so the flag is true exactly when the line is the
    // notice, even an empty one.
    look.countIsNotice = facts.notice.has_value();
    look.banner = bannerFor(facts);
    // Must come after the choice of banner, because it switches on look.banner, and before the
    // loop below, which rewrites the texts it sets.
    fillBanner(look, facts);
    // The card shows these as they read on this desktop; the notices of the model and the
    // banners keep the reference platform's words and keys.
    for (QString *text : {&look.countLine, &look.bannerTitle, &look.bannerMessage})
        *text = viewText(*text);
    look.mainArea = mainAreaFor(facts);
    look.previewColumn = previewColumnFor(facts);
    return look;
}

// Actions mode gives one pill per action category, any other mode one per filter. The pill's key
// is the enum's case name, and the pill equal to the current choice is on.
QList<PanelResultsLook::Pill> PanelResultsLook::pillsFor(const Facts &facts)
{
    QList<Pill> pills;
    if (facts.mode == vavi::VaviPanelMode::actions) {
        for (const vavi::VaviActionCategory category : kit::allCases<vavi::VaviActionCategory>())
            pills.append({.key = kit::enumName(category),
                          .title = vavi::title(category),
                          .symbol = {},
                          .isOn = category == facts.actionCategory});
        return pills;
    }
    // The limit itself counts as wide enough: a card of 700 gets symbols, one of 600 only titles.
    const bool symbols = facts.cardWidth >= pillSymbolWidth;
    for (const vavi::VaviFilter filter : kit::allCases<vavi::VaviFilter>())
        pills.append({.key = kit::enumName(filter),
                      .title = pillTitle(filter),
                      .symbol = symbols ? pillSymbol(filter) : QString(),
                      .isOn = filter == facts.filter});
    return pills;
}

QString PanelResultsLook::countLineFor(const Facts &facts)
{
    if (facts.notice)
        return *facts.notice;
    // Returns even when the text is empty, so a count of picked copies or results never shows in
    // actions mode. With no notice, 2 picked copies and 40 results, browse mode reads "2 picked".
    if (facts.mode == vavi::VaviPanelMode::actions)
        return facts.actionCountText;
    if (facts.stacked > 0)
        return QString::number(facts.stacked) + u" picked"_s;
    if (facts.results > 0)
        return vavi::VaviPanelText::countText(facts.results, facts.filter, facts.locale);
    if (!facts.searchText.isEmpty())
        return u"No results"_s;
    return vavi::VaviPanelText::countText(0, facts.filter, facts.locale);
}

PanelResultsLook::Banner PanelResultsLook::bannerFor(const Facts &facts)
{
    if (facts.mode != vavi::VaviPanelMode::browse)
        return Banner::none;
    // Copies not kept outweigh the rest: a pause or a refusal ends, the problem stays until the
    // user deals with it.
    if (facts.problem)
        return Banner::problem;
    if (facts.paused)
        return Banner::paused;
    // Only an outright refusal counts here; any other access value goes on to the pending test.
    if (facts.access == vavi::VaviPasteboardAccess::denied)
        return Banner::denied;
    if (facts.pending)
        return Banner::pending;
    return Banner::none;
}

// Sets the texts for the banner already chosen in the look. The paused case leaves bannerMessage
// as it finds it, which is empty in the fresh look that of() passes.
void PanelResultsLook::fillBanner(PanelResultsLook &look, const Facts &facts)
{
    switch (look.banner) {
    case Banner::none:
        look.bannerSymbol = look.bannerTitle = look.bannerMessage = QString();
        return;
    case Banner::problem:
        look.bannerSymbol = u"nosign"_s;
        look.bannerTitle = facts.problem.value_or(QString());
        look.bannerMessage = QString();
        return;
    case Banner::paused:
        look.bannerSymbol = u"pause"_s;
        look.bannerTitle = u"Saving copies is paused"_s;
        return;
    case Banner::pending:
        look.bannerSymbol = u"hand.raised"_s;
        look.bannerTitle = u"macOS asks before Pellmar Clipboard reads a copy"_s;
        look.bannerMessage =
            u"Add what’s copied now, or set Pellmar Clipboard to Allow in Paste from Other Apps."_s;
        return;
    case Banner::denied:
        look.bannerSymbol = u"nosign"_s;
        look.bannerTitle = u"macOS doesn’t let Pellmar Clipboard read what you copy"_s;
        look.bannerMessage = u"Allow it in Privacy & Security › Paste from Other Apps."_s;
        return;
    }
}

// Actions mode without an item to act on falls through to the result list, or to the empty state
// when there are no results.
PanelResultsLook::MainArea PanelResultsLook::mainAreaFor(const Facts &facts)
{
    if (facts.mode == vavi::VaviPanelMode::actions && facts.hasActionItem)
        return MainArea::actions;
    if (facts.results > 0)
        return MainArea::results;
    return MainArea::empty;
}

// Asks mainAreaFor again, so a column can appear only beside the result list. Picked copies win
// over a selected one.
PanelResultsLook::PreviewColumn PanelResultsLook::previewColumnFor(const Facts &facts)
{
    if (!facts.showsPreview || mainAreaFor(facts) != MainArea::results)
        return PreviewColumn::none;
    if (facts.stacked > 0)
        return PreviewColumn::stack;
    return facts.hasSelected ? PreviewColumn::copy : PreviewColumn::none;
}

QString PanelResultsLook::pillTitle(vavi::VaviFilter filter)
{
    return vavi::title(filter);
}

// The enum's value is the index into filterSymbols, so the array must keep the order of the
// filter's cases. A filter added without a symbol still compiles and gets an empty one, as the
// array is sized by the enum's count.
QString PanelResultsLook::pillSymbol(vavi::VaviFilter filter)
{
    const auto index = static_cast<std::size_t>(filter);
    if (index >= filterSymbols.size())
        return {};
    const std::u16string_view name = filterSymbols[index];
    // QChar and char16_t share one layout. The length is passed because a string view need not end
    // in a null.
    return QString(reinterpret_cast<const QChar *>(name.data()), static_cast<qsizetype>(name.size()));
}

} // namespace app
