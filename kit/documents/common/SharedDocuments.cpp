/*
 * Reads, writes and moves aside the JSON files that hold shared documents. A read yields the
 * revision, the value and the identity of the very file read, or a failure sorted by what the
 * caller may do next. That identity is what a later quarantine compares before it moves anything.
 * A write encodes the whole envelope first, then clears leftover temporaries and replaces the
 * file. Nothing here takes the lock, so the caller must hold it around quarantine and
 * writeEnvelope.
 */
#include "kit/documents/common/SharedDocuments.h"

#include "kit/json/Json.h"
#include "kit/files/MoveAside.h"
#include "kit/files/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Walks arrays and objects recursively, since JSON has no notation for infinity or NaN and one
// such number at any depth makes the value unwritable. Empty containers, strings, booleans and
// null pass.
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

} // namespace

QString SharedDocuments::documentPath(const QString &folder, const QString &name)
{
    return folder + u'/' + name + u".json";
}

QString SharedDocuments::lockPath(const QString &folder, const QString &name)
{
    return folder + u"/." + name + u".lock";
}

// Rounds the time down to whole seconds, so two files of one document set aside within the same
// second get the same name here; quarantine tells them apart with a number.
QString SharedDocuments::quarantinePath(const QString &folder, const QString &name, Date now)
{
    const auto seconds = static_cast<qint64>(std::floor(now.unixSeconds()));
    return folder + u'/' + name + u" (unreadable " + QString::number(seconds) + u").json";
}

std::expected<SharedDocuments::Envelope, SharedDocuments::ReadFailure> SharedDocuments::readEnvelope(const QString &path)
{
    using Reason = ReadFailure::Reason;
    const auto contents = readPrivateFileAndIdentity(path);
    if (!contents) {
        // Only a missing file counts as absent, which permits creating the document. Other read
        // errors become unreadable, so that nothing is written over what is there. Neither carries
        // a usable identity.
        const bool missing = contents.error().reason == PrivateFileReadError::Reason::missing;
        return std::unexpected(ReadFailure{missing ? Reason::absent : Reason::unreadable,
                                           SharedDocumentError::fromFile(contents.error().file), {}});
    }
    // Passes on the identity of the bytes just read, which quarantine needs to recognise the file.
    const auto undecodable = [&] {
        return std::unexpected(ReadFailure{
            Reason::undecodable, SharedDocumentError{.kind = SharedDocumentError::Kind::damaged, .path = path},
            contents->identity});
    };
    const json::Result<QJsonObject> object = json::parseObject(contents->bytes);
    if (!object)
        return undecodable();
    const QJsonValue revision = object->value(u"revision");
    const QJsonValue value = object->value(u"value");
    // A null revision is refused but a null value is not: {"revision":3,"value":null} reads as
    // revision 3 holding null, while {"revision":3} is undecodable.
    if (revision.isUndefined() || revision.isNull() || value.isUndefined())
        return undecodable();
    const json::Result<qint64> number = json::Codec<qint64>::read(revision);
    if (!number)
        return undecodable();
    return Envelope{*number, value, contents->identity};
}

std::expected<void, SharedDocumentError> SharedDocuments::quarantine(const QString &path, const QString &name, Date now,
                                                                     const FileIdentity &identity)
{
    using Kind = SharedDocumentError::Kind;
    // The lock is what keeps this comparison true until the move below, because writers replace
    // the file only while holding it.
    if (fileIdentity(path) != identity)
        return std::unexpected(SharedDocumentError{.kind = Kind::changedWhileRead, .path = path});
    const QString first = quarantinePath(QFileInfo(path).absolutePath(), name, now);
    const QString stem = first.chopped(5); // without ".json"
    // The callback names each attempt. For "notes" at second 1700000000, copy 1 is "notes
    // (unreadable 1700000000).json" and copy 2 is "notes (unreadable 1700000000) 2.json".
    const auto moved = moveAsideWithoutReplacing(
        path, [&](int copy) -> QString { return copy == 1 ? first : stem + u' ' + QString::number(copy) + u".json"; });
    if (!moved)
        return std::unexpected(SharedDocumentError{.kind = Kind::notMovedAside, .path = path, .code = moved.error().code});
    return {};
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

std::expected<void, SharedDocumentError> SharedDocuments::writeEnvelope(const QString &path, qint64 revision,
                                                                        const QJsonValue &value)
{
    // Encoding comes before any change on disk, so a value with a number that is not finite leaves
    // the document and its temporaries as they were.
    const std::optional<QByteArray> bytes = encodeEnvelope(revision, value);
    if (!bytes)
        return std::unexpected(SharedDocumentError{.kind = SharedDocumentError::Kind::notFinite, .path = path});
    // Every writer of the document holds its lock, as the caller does now, so a temporary of it
    // is what a writer killed mid-write left; without this it would lie there for good.
    removeTemporariesOf(path);
    if (auto written = writePrivateFileAtomically(path, *bytes); !written)
        return std::unexpected(SharedDocumentError::fromFile(written.error()));
    return {};
}

} // namespace kit
