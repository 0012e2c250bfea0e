/*
 * Maps image pins to files in one folder and writes, removes and sweeps those files. A path
 * follows from the pin's id and type alone and is recorded nowhere, so writing and removing must
 * both get it from `imageURL`. A changed extension for a type would leave earlier files unfound by
 * `removeImageFiles`, while the sweep goes by id and ignores the extension.
 */
#include "kit/documents/pins/PinPictures.h"

#include "kit/documents/pins/ClipboardPins.h"
#include "kit/files/ImageTypes.h"
#include "kit/files/PrivateFile.h"
#include "kit/foundation/UuidText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// A pin of a type its folder does not name is stored as plain data.
QString pinExtensionOr(QStringView type, ImageTypes::PinFolders folders)
{
    return ImageTypes::pinExtension(type, folders).value_or(u"data"_s);
}

} // namespace

PinPictures::PinPictures(SharedFolder folder) : m_shared(std::move(folder)) {}

QString PinPictures::folder() const
{
    return m_shared.path() + u"/Pinned Images"_s;
}

QString PinPictures::imageExtension(QStringView type)
{
    return pinExtensionOr(type, ImageTypes::PinFolders::every);
}

QString PinPictures::corvelImageExtension(QStringView type)
{
    return pinExtensionOr(type, ImageTypes::PinFolders::olderOnly);
}

std::optional<QString> PinPictures::imageURL(const PinRecord &pin) const
{
    if (pin.kind != enumName(PinRecord::Kind::image))
        return std::nullopt;
    // A pin without a type gets the default one, so its picture still has a definite path.
    return imageURL(pin.id, pin.imageType.value_or(QString(ClipboardPins::defaultImageType)));
}

QString PinPictures::imageURL(const QUuid &id, const QString &type) const
{
    // The name is made only of the UUID's digits and a fixed extension, so no pin can name
    // a file outside the folder.
    return folder() + u'/' + uuidText(id) + u'.' + imageExtension(type);
}

std::expected<void, FileError> PinPictures::writeImage(QByteArrayView bytes, const QString &path)
{
    const QString parent = QFileInfo(path).absolutePath();
    if (auto made = ensurePrivateFolder(parent); !made)
        return made;
    // The folder may predate us with wider permissions.
    if (::chmod(QFile::encodeName(parent).constData(), 0700) != 0)
        return std::unexpected(FileError{FileError::Operation::protectFolder, parent, errno});
    return writePrivateFileAtomically(path, bytes);
}

void PinPictures::removeImageFiles(const QList<PinRecord> &pins) const
{
    // Results are ignored: a picture that is already gone is no error, and one failure does not
    // stop the rest.
    for (const PinRecord &pin : pins) {
        if (const std::optional<QString> path = imageURL(pin))
            QFile::remove(*path);
    }
}

// The age limit matters because a picture can be on disk before the document naming its pin is
// saved, as during the import. Without it, a sweep in that gap would delete the new picture.
void PinPictures::sweepImages(const ClipboardPins &pins, Date now, double olderThanSeconds) const
{
    QSet<QUuid> kept;
    for (const PinRecord &pin : pins.pins) {
        if (pin.kind == enumName(PinRecord::Kind::image))
            kept.insert(pin.id);
    }
    const QDir pictures(folder());
    if (!pictures.exists())
        return;
    // The hidden and system flags bring in entries a plain listing omits, such as broken links.
    const QFileInfoList entries =
        pictures.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // The base name runs to the last dot, so "<UUID>.png" gives the UUID. A file with a kept
        // id stays whatever its extension.
        const std::optional<QUuid> id = uuidFromText(entry.completeBaseName());
        if (!id || kept.contains(*id))
            continue;
        // The entry itself, not what a link points to.
        struct stat status {};
        // If the entry's status cannot be read, this date stands and the entry counts as very old.
        Date modified = PinRecord::distantPast;
        if (::lstat(QFile::encodeName(entry.absoluteFilePath()).constData(), &status) == 0)
            modified = Date::fromUnixSeconds(static_cast<double>(status.st_mtim.tv_sec)
                                             + static_cast<double>(status.st_mtim.tv_nsec) / 1e9);
        // An entry exactly at the limit stays. A link is removed itself, not its target, and a
        // folder stays because `QFile::remove` does not delete folders.
        if (now.secondsSince(modified) > olderThanSeconds)
            QFile::remove(entry.absoluteFilePath());
    }
}

} // namespace kit
