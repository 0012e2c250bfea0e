#include "platform/x11/clipboard/PasteboardTypes.h"

#include "core/capture/VaviPayload.h"
#include "kit/files/ImageTypes.h"

#include <array>

using namespace Qt::StringLiterals;

namespace platform::PasteboardTypes {

namespace {

struct Row {
    QLatin1StringView type;
    QLatin1StringView target;
};

// Rows of one type are in order of preference for reading. The first row of a type is also
// the target its writes use. Image types travel under the MIME types of the kit's one image
// type table.
constexpr std::array<Row, 13> rows{{
    {plainText, "text/plain;charset=utf-8"_L1},
    {plainText, "UTF8_STRING"_L1},
    {plainText, "text/plain"_L1},
    {rtf, "text/rtf"_L1},
    {rtf, "application/rtf"_L1},
    {html, "text/html"_L1},
    {url, mozURLTarget},
    {fileURL, uriListTarget},
    {fileURL, gnomeFilesTarget},
    {vavi::VaviPayload::concealedType, passwordHintTarget},
    {vavi::VaviPayload::concealedType, vavi::VaviPayload::concealedType},
    // Latin-1 text is read only when nothing better is offered.
    {plainText, "STRING"_L1},
    {plainText, "TEXT"_L1},
}};

// Targets of the selection protocol itself, and a text encoding read through better targets.
constexpr std::array<QLatin1StringView, 7> ignored{
    "TARGETS"_L1, "MULTIPLE"_L1, "TIMESTAMP"_L1, "SAVE_TARGETS"_L1, "DELETE"_L1, "INCR"_L1, "COMPOUND_TEXT"_L1,
};

} // namespace

std::optional<QString> typeOfTarget(QByteArrayView target)
{
    const QLatin1StringView name(target.data(), target.size());
    for (const Row &row : rows) {
        if (row.target == name)
            return QString(row.type);
    }
    for (const kit::ImageTypes::Row &image : kit::ImageTypes::rows) {
        if (!image.mimeType.isEmpty() && image.mimeType == name)
            return QString(image.identifier);
    }
    for (const QLatin1StringView skipped : ignored) {
        if (skipped == name)
            return std::nullopt;
    }
    if (name.isEmpty())
        return std::nullopt;
    return QString::fromUtf8(target);
}

QStringList typesOfTargets(const QList<QByteArray> &targets)
{
    QStringList types;
    for (const QByteArray &target : targets) {
        if (const std::optional<QString> type = typeOfTarget(target); type && !types.contains(*type))
            types.append(*type);
    }
    return types;
}

QList<QByteArray> targetsOfType(QStringView type)
{
    QList<QByteArray> targets;
    for (const Row &row : rows) {
        if (row.type == type)
            targets.append(QByteArray(row.target.data(), row.target.size()));
    }
    for (const kit::ImageTypes::Row &image : kit::ImageTypes::rows) {
        if (!image.mimeType.isEmpty() && image.identifier == type)
            targets.append(QByteArray(image.mimeType.data(), image.mimeType.size()));
    }
    if (targets.isEmpty())
        targets.append(type.toUtf8());
    return targets;
}

} // namespace platform::PasteboardTypes
