/*
 * Takes one desktop picture from the desktop's answer to a stored thumbnail, moving through
 * waiting, loading and loaded. `load` asks the background, `read` posts the decoding to the
 * worker, and `finish` runs back on this object's thread to keep the image and emit `loaded`. Each
 * of these steps checks the state first, so a repeated call changes nothing. A failed read takes
 * the same path with a null image.
 */
#include "kit/house/desktop/DesktopPictureSource.h"

#include "kit/concurrency/Worker.h"
#include "kit/files/ScaledPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <array>

using namespace Qt::StringLiterals;

namespace kit {

DesktopPictureSource::DesktopPictureSource(std::unique_ptr<DesktopBackground> background, QString home,
                                           DawnProvider dawn, QObject *parent)
    : QObject(parent)
    , m_background(std::move(background))
    , m_home(std::move(home))
    , m_dawnProvider(std::move(dawn))
    , m_queue(std::make_unique<Worker>(u"desktop picture"_s, Worker::finish))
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
    // The answer may come after this object is gone; the guarded pointer is null by then and the
    // answer is dropped.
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
    // The task gets its own copies of the address and home, and the result returns by a queued
    // call, so the worker thread touches no picture or state member.
    m_queue->post([this, url = *url, home = m_home] {
        const QImage picture = thumbnail(url, home).value_or(QImage());
        QMetaObject::invokeMethod(this, [this, picture] { finish(picture); }, Qt::QueuedConnection);
    });
}

void DesktopPictureSource::finish(const QImage &picture)
{
    if (m_state != State::loading)
        return;
    // Picture and state are set before the signal, so its slots already read the final values.
    m_picture = picture;
    m_state = State::loaded;
    Q_EMIT loaded();
}

const QImage &DesktopPictureSource::dawn()
{
    // An engaged optional holding a null image means the provider was asked and had nothing, so it
    // is not asked again.
    if (!m_dawn)
        m_dawn = m_dawnProvider ? m_dawnProvider() : QImage();
    return *m_dawn;
}

bool DesktopPictureSource::guarded(QStringView path, QStringView home)
{
    static constexpr std::array<QStringView, 5> folders{u"Pictures", u"Desktop", u"Documents", u"Downloads",
                                                        u"Library/Mobile Documents"};
    QStringView base = home;
    // Cleaned paths have single slashes, so a home of "/home/u/" must lose its last one for the
    // prefixes to match.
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
    // Tested before links are resolved, since resolving touches the disk.
    if (path.isEmpty() || guarded(path, home))
        return std::nullopt;
    // Desktops often name their pictures through links, so links are followed; the folder a
    // link leads to is guarded as well.
    const QString target = QFileInfo(path).canonicalFilePath();
    // The canonical path is empty when the file is missing or its link is broken.
    if (target.isEmpty() || guarded(target, home))
        return std::nullopt;
    return ScaledPicture::read(target, [](QSize) { return maxPixelSize; });
}

} // namespace kit
