/*
 * Converts one to-do to a JSON object and back, and hashes it over the same three fields that
 * equality compares, so equal items hash alike.
 */
#include "kit/documents/todos/SharedToDoItem.h"

#include "kit/foundation/UuidText.h"

using namespace Qt::StringLiterals;

namespace kit {

std::optional<SharedToDoItem> SharedToDoItem::fromJson(const QJsonValue &element)
{
    // toObject gives an empty object for any other kind of value, so isObject can be tested after
    // the lookups.
    const QJsonObject object = element.toObject();
    const std::optional<QUuid> id = uuidFromText(object.value("id"_L1).toString());
    const QJsonValue title = object.value("title"_L1);
    if (!element.isObject() || !id || !title.isString())
        return std::nullopt;
    return SharedToDoItem{.id = *id, .title = title.toString(), .done = object.value("done"_L1).toBool(false)};
}

QJsonObject SharedToDoItem::toJson() const
{
    return QJsonObject{{"id"_L1, uuidText(id)}, {"title"_L1, title}, {"done"_L1, done}};
}

size_t qHash(const SharedToDoItem &item, size_t seed)
{
    return qHashMulti(seed, item.id, item.title, item.done);
}

} // namespace kit
