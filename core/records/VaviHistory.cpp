#include "core/records/VaviHistory.h"

#include <algorithm>

namespace vavi {

namespace {

// A repeated copy updates the entry it matches rather than adding a second one. The entry keeps
// its identity, its content, its history of use and anything the user gave it; the new copy
// brings when and where it was copied from and how sensitive it is.
void mergeInto(VaviItem &kept, VaviItem &&copy)
{
    kept.date = copy.date;
    kept.kind = copy.kind;
    // The rich forms describe one rendering of the text, so they are only ever replaced as a
    // pair; keeping an older HTML beside a newer RTF would paste something never copied.
    if (copy.rtf || copy.html) {
        kept.rtf = std::move(copy.rtf);
        kept.html = std::move(copy.html);
    }
    if (copy.linkTitle)
        kept.linkTitle = std::move(copy.linkTitle);
    if (copy.appID)
        kept.appID = std::move(copy.appID);
    if (copy.appName)
        kept.appName = std::move(copy.appName);
    // Sensitivity follows the latest copy, so a copy that is no longer sensitive also drops the
    // earlier expiry.
    kept.isSensitive = copy.isSensitive;
    kept.expiresAt = copy.expiresAt;
    ++kept.timesCopied;
}

} // namespace

qsizetype VaviHistory::indexOfItem(const QUuid &id) const
{
    const VaviItems &items = library.items;
    const auto found = std::find_if(items.cbegin(), items.cend(), [&](const VaviItem &item) { return item.id == id; });
    return found == items.cend() ? -1 : found - items.cbegin();
}

std::optional<VaviItem> VaviHistory::item(const QUuid &id) const
{
    const qsizetype index = indexOfItem(id);
    if (index < 0)
        return std::nullopt;
    return library.items.at(index);
}

QList<VaviItem> VaviHistory::itemsInPinboard(const QUuid &boardID) const
{
    const auto board = std::find_if(library.pinboards.cbegin(), library.pinboards.cend(),
                                    [&](const Pinboard &candidate) { return candidate.id == boardID; });
    if (board == library.pinboards.cend())
        return {};
    kit::UuidMap<qsizetype> indexByID;
    indexByID.reserve(static_cast<std::size_t>(library.items.size()));
    qsizetype index = 0;
    for (const VaviItem &item : library.items)
        indexByID.try_emplace(item.id, index++); // for a repeated id the first entry wins
    QList<VaviItem> members;
    members.reserve(board->itemIDs.size());
    for (const QUuid &id : board->itemIDs) {
        const auto found = indexByID.find(id);
        if (found != indexByID.end())
            members.append(library.items.at(found->second));
    }
    return members;
}

bool VaviHistory::isProtected(const QUuid &id, const QSet<QUuid> &pinned) const
{
    if (pinned.contains(id))
        return true;
    return std::any_of(library.pinboards.cbegin(), library.pinboards.cend(),
                       [&](const Pinboard &board) { return board.itemIDs.contains(id); });
}

kit::UuidSet VaviHistory::protectedIDs(const QSet<QUuid> &pinned) const
{
    qsizetype total = pinned.size();
    for (const Pinboard &board : library.pinboards)
        total += board.itemIDs.size();
    kit::UuidSet ids;
    ids.reserve(static_cast<std::size_t>(total));
    ids.insert(pinned.cbegin(), pinned.cend());
    for (const Pinboard &board : library.pinboards)
        ids.insert(board.itemIDs.cbegin(), board.itemIDs.cend());
    return ids;
}

VaviHistory::Added VaviHistory::add(VaviItem copy)
{
    VaviItems &items = library.items;
    const auto match = std::find_if(items.cbegin(), items.cend(),
                                    [&](const VaviItem &entry) { return entry.fingerprint == copy.fingerprint; });
    if (match == items.cend()) {
        items.prepend(copy);
        return {.item = std::move(copy), .isNew = true};
    }
    items.move(match - items.cbegin(), 0);
    VaviItem &merged = items.first();
    mergeInto(merged, std::move(copy));
    return {.item = merged, .isNew = false};
}

void VaviHistory::update(const QUuid &id, const std::function<void(VaviItem &)> &change)
{
    const qsizetype index = indexOfItem(id);
    if (index >= 0)
        change(library.items[index]);
}

void VaviHistory::moveToTop(const QUuid &id, kit::Date date)
{
    const qsizetype index = indexOfItem(id);
    if (index < 0)
        return;
    library.items.move(index, 0);
    library.items.first().date = date;
}

std::optional<VaviItem> VaviHistory::remove(const QUuid &id)
{
    // Boards lose the id even when no entry has it, so a stale member can always be cleaned up.
    for (Pinboard &board : library.pinboards)
        board.itemIDs.removeAll(id);
    const qsizetype index = indexOfItem(id);
    if (index < 0)
        return std::nullopt;
    return library.items.takeAt(index);
}

} // namespace vavi
