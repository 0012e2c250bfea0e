#pragma once

#include "kit/foundation/Date.h"
#include "kit/documents/pins/PinRecord.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/files/FileError.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QUuid>

#include <expected>
#include <optional>

namespace kit {

struct ClipboardPins;

// The pictures of image pins: one file per pin, "<UUID>.<extension>", in "Pinned Images"
// beside the shared documents.
class PinPictures {
public:
    explicit PinPictures(SharedFolder folder);

    // Only the path: asking for it creates nothing.
    QString folder() const;
    // The picture of an image pin; nothing for other pins.
    std::optional<QString> imageURL(const PinRecord &pin) const;
    QString imageURL(const QUuid &id, const QString &type) const;
    static QString imageExtension(QStringView type);
    // The extension the sibling program used for the same type in its own folder.
    static QString corvelImageExtension(QStringView type);

    // Writes the picture privately, making its folder 0700 first. The error names the step, the
    // path and why; on failure no picture was written.
    [[nodiscard]] static std::expected<void, FileError> writeImage(QByteArrayView bytes, const QString &path);
    void removeImageFiles(const QList<PinRecord> &pins) const;
    // Deletes the pictures no image pin of `pins` refers to that are older than
    // `olderThanSeconds` at `now`; files whose names are not UUIDs are left alone.
    void sweepImages(const ClipboardPins &pins, Date now, double olderThanSeconds) const;

private:
    SharedFolder m_shared;
};

} // namespace kit
