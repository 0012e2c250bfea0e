#include "kit/house/DesktopPictureSource.h"

#include "kit/concurrency/SerialQueue.h"
#include "kit/files/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPointer>

#include <array>
#include <cmath>

#include <fcntl.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The size a picture of `size` is decoded at: its longer side at most `maxPixelSize`, the other
// in proportion, rounded.
QSize thumbnailSize(QSize size, int maxPixelSize)
{
    const int longer = std::max(size.width(), size.height());
    if (longer <= maxPixelSize)
        return size;
    const double scale = double(maxPixelSize) / longer;
    return {std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale)))};
}

} // namespace

DesktopPictureSource::DesktopPictureSource(std::unique_ptr<DesktopBackground> background, QString home,
                                           DawnProvider dawn, QObject *parent)
    : QObject(parent)
    , m_background(std::move(background))
    , m_home(std::move(home))
    , m_dawnProvider(std::move(dawn))
    , m_queue(std::make_unique<SerialQueue>(u"desktop picture"_s))
{
}

DesktopPictureSource::~DesktopPictureSource() = default;

void DesktopPictureSource::load()
{
    if (m_state != State::waiting)
        return;
    m_state = State::loading;
    ++m_loadCount;
    if (!m_background) {
        // Told on a later turn, as with a desktop that answers.
        QMetaObject::invokeMethod(this, [this] { finish({}); }, Qt::QueuedConnection);
        return;
    }
    m_background->read([guard = QPointer(this)](const std::optional<QUrl> &url) {
        if (guard)
            guard->read(url);
    });
}

void DesktopPictureSource::read(const std::optional<QUrl> &url)
{
    if (m_state != State::loading)
        return;
    if (!url) {
        finish({});
        return;
    }
    m_queue->async([this, url = *url, home = m_home] {
        const QImage picture = thumbnail(url, home).value_or(QImage());
        QMetaObject::invokeMethod(this, [this, picture] { finish(picture); }, Qt::QueuedConnection);
    });
}

void DesktopPictureSource::finish(const QImage &picture)
{
    if (m_state != State::loading)
        return;
    m_picture = picture;
    m_state = State::loaded;
    Q_EMIT loaded();
}

const QImage &DesktopPictureSource::dawn()
{
    if (!m_dawn)
        m_dawn = m_dawnProvider ? m_dawnProvider() : QImage();
    return *m_dawn;
}

bool DesktopPictureSource::guarded(QStringView path, QStringView home)
{
    static constexpr std::array<QStringView, 5> folders{u"Pictures", u"Desktop", u"Documents", u"Downloads",
                                                        u"Library/Mobile Documents"};
    QStringView base = home;
    while (base.endsWith(u'/'))
        base.chop(1);
    for (const QStringView folder : folders) {
        const QString prefix = base + u'/' + folder + u'/';
        if (path.startsWith(prefix, Qt::CaseSensitive))
            return true;
    }
    return false;
}

std::optional<QImage> DesktopPictureSource::thumbnail(const QUrl &url, const QString &home)
{
    if (!url.isValid() || !url.isLocalFile())
        return std::nullopt;
    // "..", "." and doubled slashes are taken out first, so no spelling of a guarded path
    // passes the prefix test.
    const QString path = QDir::cleanPath(url.toLocalFile());
    if (path.isEmpty() || guarded(path, home))
        return std::nullopt;
    // Desktops often name their pictures through links, so links are followed; the folder a
    // link leads to is guarded as well.
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty() || guarded(target, home))
        return std::nullopt;
    // O_NONBLOCK keeps a pipe under the picture's name from stalling the open; the type is
    // checked on what was opened, so nothing swapped in since is read.
    const FileDescriptor fd(::open(QFile::encodeName(target).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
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
    if (size.isValid())
        reader.setScaledSize(thumbnailSize(size, maxPixelSize));
    QImage picture = reader.read();
    if (picture.isNull())
        return std::nullopt;
    // A format that gave no size up front was decoded whole; it is scaled down now, so only the
    // thumbnail is kept.
    if (std::max(picture.width(), picture.height()) > maxPixelSize)
        picture = picture.scaled(thumbnailSize(picture.size(), maxPixelSize), Qt::IgnoreAspectRatio,
                                 Qt::SmoothTransformation);
    return picture;
}

} // namespace kit
