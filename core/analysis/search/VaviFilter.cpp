/*
 * Answers whether a copy passes a filter and which symbol stands beside it, both from one constant
 * table indexed by the filter's enum value.
 */
#include "core/analysis/search/VaviFilter.h"

#include <array>
#include <optional>

namespace vavi {

namespace {

struct FilterFacts {
    std::u16string_view symbol;
    // The kinds admitted; nothing for the filters that look at no kind.
    std::optional<VaviKind> kind;
    std::optional<VaviKind> alsoKind;
};

// One row per filter, in declaration order.
constexpr std::array<FilterFacts, kit::enumCount<VaviFilter>()> facts{{
    {u"tray.full", std::nullopt, std::nullopt},
    {u"pin", std::nullopt, std::nullopt},
    {u"text.alignleft", VaviKind::text, VaviKind::richText},
    {u"link", VaviKind::link, std::nullopt},
    {u"photo", VaviKind::image, std::nullopt},
    {u"doc", VaviKind::file, std::nullopt},
    {u"paintpalette", VaviKind::color, std::nullopt},
    {u"chevron.left.forwardslash.chevron.right", VaviKind::code, std::nullopt},
}};

const FilterFacts &factsOf(VaviFilter filter)
{
    const auto index = static_cast<std::size_t>(filter);
    // A value past the table falls back to the first row, which names no kind: it gets that row's
    // symbol and admits no copy.
    return facts.at(index < facts.size() ? index : 0);
}

QString text(std::u16string_view view)
{
    return QString(reinterpret_cast<const QChar *>(view.data()), static_cast<qsizetype>(view.size()));
}

} // namespace

bool admits(VaviFilter filter, const VaviItem &item, IsPinned pinned)
{
    // These two are settled before the table is read, since their rows hold no kind and would
    // admit nothing.
    switch (filter) {
    case VaviFilter::all:
        return true;
    case VaviFilter::pinned:
        return pinned == IsPinned::yes;
    default:
        break;
    }
    const FilterFacts &row = factsOf(filter);
    // An empty optional never equals a kind, so `links`, with no second kind, admits links alone,
    // while `text` admits plain and rich text.
    return item.kind == row.kind || item.kind == row.alsoKind;
}

QString symbol(VaviFilter filter)
{
    return text(factsOf(filter).symbol);
}

} // namespace vavi
