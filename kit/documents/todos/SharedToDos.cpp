/*
 * Holds the shared to-do lists as one value that is read from JSON, edited by list id and written
 * back. Older widget records enter through importOstrelWidgets, which has widgetItems parse a
 * widget's item text, check each element with ostrelItem, and then clean titles and drop repeated
 * ids. An imported list takes the widget's id both as its own id and as its owner, and a later
 * import looks for either, so a widget that still has its list is not imported twice.
 */
#include "kit/documents/todos/SharedToDos.h"

#include "kit/documents/common/LenientList.h"
#include "kit/foundation/UuidText.h"
#include "kit/json/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// One item as a to-do widget kept it: the id and the done mark may be missing or null, but a
// value of the wrong type fails the item, as does a title that is no text.
struct OstrelItem {
    std::optional<QUuid> id;
    QString title;
    bool done = false;
};

std::optional<OstrelItem> ostrelItem(const QJsonValue &element)
{
    const QJsonObject object = element.toObject();
    const QJsonValue id = object.value("id"_L1);
    const QJsonValue title = object.value("title"_L1);
    const QJsonValue done = object.value("done"_L1);
    if (!element.isObject() || !title.isString())
        return std::nullopt;
    OstrelItem item{.id = std::nullopt, .title = title.toString(), .done = false};
    // A missing or null id is no failure: it stays unset, and widgetItems derives one from the
    // item's place.
    if (!id.isNull() && !id.isUndefined()) {
        item.id = uuidFromText(id.toString());
        if (!id.isString() || !item.id)
            return std::nullopt;
    }
    if (!done.isNull() && !done.isUndefined()) {
        if (!done.isBool())
            return std::nullopt;
        item.done = done.toBool();
    }
    return item;
}

QList<SharedToDoItem> widgetItems(const OstrelWidgetRecord &widget, const QString &itemsText)
{
    // A document that holds no array gives an empty one, so such text yields no items.
    const QJsonDocument document = kit::json::parseDocumentOrNull(itemsText.toUtf8());
    const QList<OstrelItem> stored = LenientList::read(QJsonValue(document.array()), &ostrelItem);
    QList<SharedToDoItem> items;
    QSet<QUuid> taken;
    for (qsizetype p = 0; p < stored.size(); ++p) {
        const OstrelItem &item = stored[p];
        // The number comes from the place in `stored`, before blank titles and repeated ids are
        // dropped. If the first item is blank, the second still gets n = 2, so a dropped item does
        // not shift the ids of those after it.
        const QUuid id = item.id.value_or(SharedToDos::derivedItemID(widget.id, static_cast<quint64>(p) + 1));
        QString title = SharedToDoList::cleanTitle(item.title);
        // The first item with an id wins. A blank item is skipped before its id is recorded, so it
        // does not block a later item with the same id.
        if (title.isEmpty() || taken.contains(id))
            continue;
        taken.insert(id);
        items.append(SharedToDoItem{.id = id, .title = std::move(title), .done = item.done});
    }
    return items;
}

} // namespace

// Gives a copy, so changes to the result do not reach `lists`; modifyList is the way to edit in
// place.
std::optional<SharedToDoList> SharedToDos::list(const QUuid &id) const
{
    const auto found = std::find_if(lists.begin(), lists.end(), [&id](const SharedToDoList &list) { return list.id == id; });
    if (found == lists.end())
        return std::nullopt;
    return *found;
}

void SharedToDos::modifyList(const QUuid &id, const std::function<void(SharedToDoList &)> &change)
{
    const auto found = std::find_if(lists.begin(), lists.end(), [&id](const SharedToDoList &list) { return list.id == id; });
    if (found != lists.end()) {
        // The callback gets a reference into `lists`, so it must not add or remove lists of this
        // same value while it runs.
        change(*found);
        return;
    }
    SharedToDoList made{.id = id, .items = {}, .ownerWidget = std::nullopt};
    change(made);
    lists.append(std::move(made));
}

void SharedToDos::importOstrelWidgets(const QList<OstrelWidgetRecord> &widgets, const QString &source)
{
    for (const OstrelWidgetRecord &widget : widgets) {
        if (widget.kind != "todo"_L1)
            continue;
        // The check runs against `lists` as it grows, so once a record has made a list, a second
        // record with the same widget id in the same call is skipped.
        const bool known = std::any_of(lists.begin(), lists.end(), [&widget](const SharedToDoList &list) {
            return list.id == widget.id || list.ownerWidget == widget.id;
        });
        const auto itemsText = widget.options.constFind(u"items"_s);
        if (known || itemsText == widget.options.cend())
            continue;
        QList<SharedToDoItem> items = widgetItems(widget, *itemsText);
        // A widget with no usable items leaves no list behind, so a later import looks at it
        // again.
        if (!items.isEmpty())
            lists.append(SharedToDoList{.id = widget.id, .items = std::move(items), .ownerWidget = widget.id});
    }
    // The source is recorded even when none of its widgets gave a list.
    if (!imported.contains(source))
        imported.append(source);
}

QUuid SharedToDos::derivedItemID(const QUuid &widget, quint64 n)
{
    // The low byte of n is XORed into byte 15 and the next one into byte 14: n = 258 (0x0102)
    // changes byte 15 by 0x02 and byte 14 by 0x01. Only these 16 bits count, so the ids differ
    // from each other and from the widget's own for n from 1 to 65535. Changing this scheme would
    // give items without ids new ones on the next import.
    QByteArray bytes = widget.toRfc4122();
    bytes[15] = static_cast<char>(static_cast<quint8>(bytes[15]) ^ (n & 0xFF));
    bytes[14] = static_cast<char>(static_cast<quint8>(bytes[14]) ^ ((n >> 8) & 0xFF));
    return QUuid::fromRfc4122(bytes);
}

json::Result<SharedToDos> SharedToDos::fromJson(const QJsonObject &object)
{
    // A version that does not read as a number becomes currentVersion; one that does is kept as it
    // is and written back by toJson.
    return SharedToDos{
        .version = json::Codec<qint64>::read(object.value("version"_L1)).value_or(currentVersion),
        .lists = LenientList::readUnique(object.value("lists"_L1), &SharedToDoList::fromJson,
                                         [](const SharedToDoList &list) { return list.id; }),
        .imported = LenientList::texts(object.value("imported"_L1)),
    };
}

QJsonObject SharedToDos::toJson() const
{
    QJsonArray array;
    for (const SharedToDoList &list : lists)
        array.append(list.toJson());
    return QJsonObject{{"version"_L1, version}, {"lists"_L1, array}, {"imported"_L1, QJsonArray::fromStringList(imported)}};
}

} // namespace kit
