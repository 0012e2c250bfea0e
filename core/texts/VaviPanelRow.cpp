/*
 * Answers a list row's identity and its copy by checking which alternative the row's variant
 * holds.
 */
#include "core/texts/VaviPanelRow.h"

#include "kit/foundation/UuidText.h"

using namespace Qt::StringLiterals;

namespace vavi {

QString VaviPanelRow::id() const
{
    // The "group." prefix keeps a header's id distinct from any copy's UUID.
    if (const auto *group = std::get_if<VaviRowGroup>(&content))
        return u"group."_s + QString::number(rawValue(*group));
    return kit::uuidText(std::get<Item>(content).item->id);
}

std::optional<VaviItem> VaviPanelRow::item() const
{
    if (const auto *row = std::get_if<Item>(&content))
        return row->item.get();
    return std::nullopt;
}

} // namespace vavi
