#include "kit/files/ScaledPicture.h"

#include "kit/files/FileDescriptor.h"

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>

namespace kit {

QSize ScaledPicture::fitted(QSize size, int longestSide)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= longestSide)
        return size;
    const double scale = double(longestSide) / longer;
    return {std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale)))};
}

std::optional<QImage> ScaledPicture::read(const QString &path, const LongestSide &longestSide)
{
    // O_NONBLOCK keeps a pipe under the picture's name from stalling the open; the type is
    // checked on what was opened, so nothing swapped in since is read.
    const FileDescriptor fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.valid())
        return std::nullopt;
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    QFile file;
    if (!file.open(fd.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle))
        return std::nullopt;
    QImageReader reader(&file);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(allocationLimitMb);
    const QSize size = reader.size();
    if (size.isValid() && !size.isEmpty())
        reader.setScaledSize(fitted(size, longestSide(size)));
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    // A format that gave no size up front was decoded whole; it is scaled down now.
    const int longest = size.isValid() && !size.isEmpty() ? longestSide(size) : longestSide(picture.size());
    if (std::max(picture.width(), picture.height()) > longest)
        picture = picture.scaled(fitted(picture.size(), longest), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

} // namespace kit
