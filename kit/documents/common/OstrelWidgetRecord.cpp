/*
 * Reads the sibling application's widgets out of its preferences, leniently. Control runs from
 * load, which fetches the raw bytes, through records, which parses them, to fromJson, which judges
 * one element at a time. A failure at the first two steps gives an empty list, while a bad element
 * costs only itself.
 */
#include "kit/documents/common/OstrelWidgetRecord.h"

#include "kit/documents/common/LenientList.h"
#include "kit/files/UserDefaults.h"
#include "kit/foundation/UuidText.h"
#include "kit/json/Json.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace kit {

QList<OstrelWidgetRecord> OstrelWidgetRecord::load(const QString &domainName)
{
    if (!UserDefaults::isDomainName(domainName))
        return {};
    const std::optional<QByteArray> data = UserDefaults(domainName).data(QString(widgetsKey));
    return data ? records(*data) : QList<OstrelWidgetRecord>{};
}

QList<OstrelWidgetRecord> OstrelWidgetRecord::records(const QByteArray &data)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(data);
    if (!document.isArray())
        return {};
    return LenientList::read(QJsonValue(document.array()), &OstrelWidgetRecord::fromJson);
}

std::optional<OstrelWidgetRecord> OstrelWidgetRecord::fromJson(const QJsonValue &element)
{
    const QJsonObject object = element.toObject();
    const QJsonValue id = object.value("id"_L1);
    const QJsonValue kind = object.value("kind"_L1);
    // A value that is no object converts to an empty one, so the lookups above are harmless before
    // this test.
    if (!element.isObject() || !id.isString() || !kind.isString())
        return std::nullopt;
    const std::optional<QUuid> uuid = uuidFromText(id.toString());
    if (!uuid)
        return std::nullopt;
    OstrelWidgetRecord record{.id = *uuid, .kind = kind.toString(), .options = {}};
    const QJsonObject options = object.value("options"_L1).toObject();
    for (auto option = options.begin(); option != options.end(); ++option) {
        // One option that is no text drops those already gathered too, but the widget stays: {"a":
        // "1", "b": 2} leaves no options.
        if (!option->isString())
            return OstrelWidgetRecord{.id = record.id, .kind = record.kind, .options = {}};
        record.options.insert(option.key(), option->toString());
    }
    return record;
}

} // namespace kit
