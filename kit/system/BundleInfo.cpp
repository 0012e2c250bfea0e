/*
 * Turns the JSON resource into a record of optional texts: compiledIn reads the bytes and fromJson
 * looks up each key on its own, so one bad member leaves the others intact.
 */
#include "kit/system/BundleInfo.h"

#include "kit/json/Json.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

std::optional<QString> text(const QJsonObject &object, const QString &key)
{
    // A missing key yields an undefined value, which fails the string test as a number does: 12 is
    // absent, not "12".
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

} // namespace

BundleInfo BundleInfo::fromJson(const QByteArray &json)
{
    const QJsonObject object = kit::json::parseDocumentOrNull(json).object();
    return BundleInfo{
        .identifier = text(object, u"CFBundleIdentifier"_s),
        .shortVersion = text(object, u"CFBundleShortVersionString"_s),
        .version = text(object, u"CFBundleVersion"_s),
        .testTag = text(object, u"PellmarTestTag"_s),
    };
}

BundleInfo BundleInfo::compiledIn()
{
    QFile file{QString(resourcePath)};
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return fromJson(file.readAll());
}

} // namespace kit
