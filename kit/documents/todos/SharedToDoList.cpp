/*
 * Keeps one list's items in a single stored sequence, from which the open and done views are
 * filtered on demand. Edits find their item by a linear search on its id and change the sequence
 * in place, except that a move rebuilds it as open items followed by done ones. New and changed
 * titles pass through cleanTitle, while titles read from JSON are taken as stored.
 */
#include "kit/documents/todos/SharedToDoList.h"

#include "kit/documents/common/DocumentTitle.h"
#include "kit/documents/common/LenientList.h"
#include "kit/foundation/UuidText.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QList<SharedToDoItem> itemsMarked(const QList<SharedToDoItem> &items, bool done)
{
    QList<SharedToDoItem> marked;
    std::copy_if(items.begin(), items.end(), std::back_inserter(marked),
                 [done](const SharedToDoItem &item) { return item.done == done; });
    return marked;
}

} // namespace

QList<SharedToDoItem> SharedToDoList::openItems() const
{
    return itemsMarked(items, false);
}

QList<SharedToDoItem> SharedToDoList::doneItems() const
{
    return itemsMarked(items, true);
}

QList<SharedToDoItem> SharedToDoList::orderedItems() const
{
    return openItems() + doneItems();
}

std::optional<SharedToDoItem> SharedToDoList::add(QStringView title, const QUuid &itemID)
{
    QString cleaned = cleanTitle(title);
    const bool taken = std::any_of(items.begin(), items.end(), [&itemID](const SharedToDoItem &item) { return item.id == itemID; });
    // The >= also holds for a list that was read with more than maxItems items: it stays as it is,
    // but nothing can be added until enough items are removed.
    if (cleaned.isEmpty() || items.size() >= maxItems || taken)
        return std::nullopt;
    const auto lastOpen = std::find_if(items.rbegin(), items.rend(), [](const SharedToDoItem &item) { return !item.done; });
    // The distance from a reverse iterator to rend is the item's index plus one, which is the slot
    // right behind it. With open A, done B, open C, done D, the search from the back stops at C
    // (index 2), so the distance is 3 and the new item lands between C and D.
    const qsizetype at = lastOpen == items.rend() ? 0 : items.rend() - lastOpen;
    const SharedToDoItem item{.id = itemID, .title = std::move(cleaned), .done = false};
    items.insert(at, item);
    return item;
}

// Only the flag changes and the item keeps its slot, so open and done items can lie mixed in the
// stored order until a move regroups them.
void SharedToDoList::setDone(bool done, const QUuid &itemID)
{
    const auto found = std::find_if(items.begin(), items.end(), [&itemID](const SharedToDoItem &item) { return item.id == itemID; });
    if (found != items.end())
        found->done = done;
}

void SharedToDoList::rename(const QUuid &itemID, QStringView title)
{
    QString cleaned = cleanTitle(title);
    const auto found = std::find_if(items.begin(), items.end(), [&itemID](const SharedToDoItem &item) { return item.id == itemID; });
    if (!cleaned.isEmpty() && found != items.end())
        found->title = std::move(cleaned);
}

void SharedToDoList::remove(const QUuid &itemID)
{
    items.removeIf([&itemID](const SharedToDoItem &item) { return item.id == itemID; });
}

void SharedToDoList::clearDone()
{
    items.removeIf([](const SharedToDoItem &item) { return item.done; });
}

void SharedToDoList::move(const QUuid &itemID, qsizetype position)
{
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&itemID](const SharedToDoItem &item) { return item.id == itemID && !item.done; });
    if (found == items.end())
        return;
    const SharedToDoItem moved = *found;
    QList<SharedToDoItem> open = openItems();
    open.removeIf([&itemID](const SharedToDoItem &item) { return item.id == itemID; });
    // The position counts the open items without the moved one. With A, B, C open, moving A to 2
    // gives B, C, A; a position of 9 is held to 2 and gives the same, and a negative one puts A
    // first.
    open.insert(std::clamp<qsizetype>(position, 0, open.size()), moved);
    // doneItems still reads the old sequence here, as the assignment happens only after the right
    // side is built.
    items = open + doneItems();
}

QString SharedToDoList::cleanTitle(QStringView title)
{
    return documentTitle(title, maxTitleLength);
}

std::optional<SharedToDoList> SharedToDoList::fromJson(const QJsonValue &element)
{
    const QJsonObject object = element.toObject();
    const std::optional<QUuid> id = uuidFromText(object.value("id"_L1).toString());
    if (!element.isObject() || !id)
        return std::nullopt;
    return SharedToDoList{
        .id = *id,
        .items = LenientList::readUnique(object.value("items"_L1), &SharedToDoItem::fromJson,
                                         [](const SharedToDoItem &item) { return item.id; }),
        .ownerWidget = uuidFromText(object.value("ownerWidget"_L1).toString()),
    };
}

QJsonObject SharedToDoList::toJson() const
{
    QJsonArray list;
    for (const SharedToDoItem &item : items)
        list.append(item.toJson());
    QJsonObject object{{"id"_L1, uuidText(id)}, {"items"_L1, list}};
    // The key is written only for a list that has an owner, so its absence reads back as no owner.
    if (ownerWidget)
        object.insert("ownerWidget"_L1, uuidText(*ownerWidget));
    return object;
}

} // namespace kit
