#include "kit/foundation/SharedDocuments.h"

#include "kit/foundation/Json.h"
#include "kit/foundation/PrivateFile.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>

namespace kit {

namespace {

bool allFinite(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue &element) { return allFinite(element); });
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        return std::all_of(object.begin(), object.end(), [](const QJsonValue &member) { return allFinite(member); });
    }
    default:
        return true;
    }
}

// Moves without ever replacing an existing file.
bool moveWithoutReplacing(const QString &from, const QString &to)
{
    const QByteArray source = QFile::encodeName(from);
    const QByteArray target = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that flag: a hard link fails when the name is taken.
    if (::link(source.constData(), target.constData()) != 0)
        return false;
    ::unlink(source.constData());
    return true;
}

} // namespace

QString SharedDocuments::documentPath(const QString &folder, const QString &name)
{
    return folder + u'/' + name + u".json";
}

QString SharedDocuments::lockPath(const QString &folder, const QString &name)
{
    return folder + u"/." + name + u".lock";
}

QString SharedDocuments::quarantinePath(const QString &folder, const QString &name, Date now)
{
    const auto seconds = static_cast<qint64>(std::floor(now.unixSeconds()));
    return folder + u'/' + name + u" (unreadable " + QString::number(seconds) + u").json";
}

std::expected<SharedDocuments::Envelope, SharedDocuments::ReadFailure> SharedDocuments::readEnvelope(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::unexpected(ReadFailure::absent);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::unexpected(ReadFailure::absent);
    const json::Result<QJsonObject> object = json::parseObject(bytes);
    if (!object)
        return std::unexpected(ReadFailure::undecodable);
    const QJsonValue revision = object->value(u"revision");
    const QJsonValue value = object->value(u"value");
    if (revision.isUndefined() || revision.isNull() || value.isUndefined())
        return std::unexpected(ReadFailure::undecodable);
    const json::Result<qint64> number = json::Codec<qint64>::read(revision);
    if (!number)
        return std::unexpected(ReadFailure::undecodable);
    return Envelope{*number, value};
}

void SharedDocuments::quarantine(const QString &path, const QString &name, Date now)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QString first = quarantinePath(folder, name, now);
    const QString stem = first.chopped(5); // without ".json"
    for (int attempt = 1; attempt < 1000; ++attempt) {
        const QString target = attempt == 1 ? first : stem + u' ' + QString::number(attempt) + u".json";
        if (moveWithoutReplacing(path, target) || errno != EEXIST)
            return;
    }
}

std::optional<QByteArray> SharedDocuments::encodeEnvelope(qint64 revision, const QJsonValue &value)
{
    if (!allFinite(value))
        return std::nullopt;
    QJsonObject envelope;
    envelope.insert(QStringLiteral("revision"), revision);
    envelope.insert(QStringLiteral("value"), value);
    return json::compact(envelope);
}

bool SharedDocuments::writeEnvelope(const QString &path, qint64 revision, const QJsonValue &value)
{
    const std::optional<QByteArray> bytes = encodeEnvelope(revision, value);
    return bytes && writePrivateFileAtomically(path, *bytes).has_value();
}

} // namespace kit
