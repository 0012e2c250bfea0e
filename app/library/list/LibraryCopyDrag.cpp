/*
 * Builds the data of a copy's drag and reads it back at the drop. The id is written as bare
 * upper-case text into a LibraryCopyData, recognised later by that type, and its form is checked
 * before it is handed on.
 */
#include "app/library/list/LibraryCopyDrag.h"

#include "app/common/drag/CopyDrag.h"

namespace app {

LibraryCopyData::LibraryCopyData(QList<QByteArray> payloads)
    : m_payloads(std::move(payloads))
{
}

std::unique_ptr<QMimeData> LibraryCopyDrag::mimeData(const vavi::VaviItem &item, const std::optional<QByteArray> &imageBytes)
{
    auto data = std::make_unique<LibraryCopyData>(QList<QByteArray>{item.id.toByteArray(QUuid::WithoutBraces).toUpper()});
    CopyDrag::fill(*data, item, imageBytes);
    return data;
}

bool LibraryCopyDrag::carriesCopy(const QMimeData *data)
{
    // The cast gives null for null data and for any other kind of QMimeData.
    const auto *copy = qobject_cast<const LibraryCopyData *>(data);
    return copy && !copy->payloads().isEmpty();
}

bool LibraryCopyDrag::acceptCopyDrop(const QMimeData *data, QObject *context, std::function<void(const QUuid &)> perform)
{
    if (!carriesCopy(data))
        return false;
    const std::optional<QUuid> id = copyID(qobject_cast<const LibraryCopyData *>(data)->payloads().constFirst());
    if (!id || !context || !perform)
        return true;
    // The id is captured by value, because the mime data may be gone by the time the queued call
    // runs.
    QMetaObject::invokeMethod(
        context, [perform = std::move(perform), id = *id] { perform(id); }, Qt::QueuedConnection);
    return true;
}

std::optional<QUuid> LibraryCopyDrag::copyID(QByteArrayView payload)
{
    // QUuid also reads braces and other lengths; a drag carries the bare 36-character form.
    if (payload.size() != 36)
        return std::nullopt;
    // In 01234567-89ab-cdef-0123-456789abcdef the dashes stand at 8, 13, 18 and 23; a dash
    // anywhere else fails as a non-hex character.
    for (qsizetype at = 0; at < payload.size(); ++at) {
        const char c = payload.at(at);
        const bool dash = at == 8 || at == 13 || at == 18 || at == 23;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (dash ? c != '-' : !hex)
            return std::nullopt;
    }
    return QUuid::fromString(QLatin1StringView(payload.data(), payload.size()));
}

} // namespace app
