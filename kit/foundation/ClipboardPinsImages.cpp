// The picture files of image pins.
#include "kit/foundation/ClipboardPins.h"

#include "kit/foundation/SharedDocuments.h"
#include "kit/foundation/PrivateFile.h"
#include "kit/foundation/UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

struct ExtensionRow {
    QLatin1StringView type;
    QLatin1StringView extension;
};

constexpr std::array<ExtensionRow, 5> sharedExtensions{{
    {"public.png"_L1, "png"_L1},
    {"public.tiff"_L1, "tiff"_L1},
    {"NeXT TIFF v4.0 pasteboard type"_L1, "tiff"_L1},
    {"public.jpeg"_L1, "jpg"_L1},
    {"public.heic"_L1, "heic"_L1},
}};

// The sibling's own folder also named one older PNG type "png"; copies here take the
// shared name ("data").
constexpr std::array<ExtensionRow, 6> corvelExtensions{{
    {"public.png"_L1, "png"_L1},
    {"Apple PNG pasteboard type"_L1, "png"_L1},
    {"public.tiff"_L1, "tiff"_L1},
    {"NeXT TIFF v4.0 pasteboard type"_L1, "tiff"_L1},
    {"public.jpeg"_L1, "jpg"_L1},
    {"public.heic"_L1, "heic"_L1},
}};

template <std::size_t N>
QString extensionIn(const std::array<ExtensionRow, N> &table, QStringView type)
{
    for (const ExtensionRow &row : table) {
        if (type == row.type)
            return QString(row.extension);
    }
    return u"data"_s;
}

} // namespace

QString ClipboardPins::imagesFolder()
{
    const QString folder = SharedDocuments::folder() + u"/Pinned Images"_s;
    static_cast<void>(ensurePrivateFolder(folder));
    return folder;
}

QString ClipboardPins::imageExtension(QStringView type)
{
    return extensionIn(sharedExtensions, type);
}

QString ClipboardPins::corvelImageExtension(QStringView type)
{
    return extensionIn(corvelExtensions, type);
}

std::optional<QString> ClipboardPins::imageURL(const PinRecord &pin)
{
    if (pin.kind != enumName(PinRecord::Kind::image))
        return std::nullopt;
    return imageURL(pin.id, pin.imageType.value_or(QString(defaultImageType)));
}

QString ClipboardPins::imageURL(const QUuid &id, const QString &type)
{
    // The name is made only of the UUID's digits and a fixed extension, so no pin can name
    // a file outside the folder.
    return imagesFolder() + u'/' + uuidText(id) + u'.' + imageExtension(type);
}

bool ClipboardPins::writeImage(QByteArrayView bytes, const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    static_cast<void>(ensurePrivateFolder(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    return writePrivateFileAtomically(path, bytes).has_value();
}

void ClipboardPins::removeImageFiles(const QList<PinRecord> &pins)
{
    for (const PinRecord &pin : pins) {
        if (const std::optional<QString> path = imageURL(pin))
            QFile::remove(*path);
    }
}

void ClipboardPins::sweepImages(Date now, double olderThanSeconds) const
{
    QSet<QUuid> kept;
    for (const PinRecord &pin : pins) {
        if (pin.kind == enumName(PinRecord::Kind::image))
            kept.insert(pin.id);
    }
    const QDir folder(imagesFolder());
    if (!folder.exists())
        return;
    const QFileInfoList entries =
        folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const std::optional<QUuid> id = uuidFromText(entry.completeBaseName());
        if (!id || kept.contains(*id))
            continue;
        // The entry itself, not what a link points to.
        struct stat status {};
        Date modified = PinRecord::distantPast;
        if (::lstat(QFile::encodeName(entry.absoluteFilePath()).constData(), &status) == 0)
            modified = Date::fromUnixSeconds(static_cast<double>(status.st_mtim.tv_sec)
                                             + static_cast<double>(status.st_mtim.tv_nsec) / 1e9);
        if (now.secondsSince(modified) > olderThanSeconds)
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace kit
