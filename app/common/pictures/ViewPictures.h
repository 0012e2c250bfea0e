#pragma once

#include <QIcon>
#include <QObject>
#include <QSizeF>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace app {

class AppIcons;
class FileIcons;
class ThumbnailCache;

// What the row pictures and the windows' app glyphs read: decoded thumbnails, application and
// file icons. Views get it as a property; images reach them through the engine's
// "image://panelpicture/…" provider, which `install` adds.
class ViewPictures final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the panel")
    // Bumped when a file icon changed after a closer look at the file.
    Q_PROPERTY(int fileIconRevision READ fileIconRevision NOTIFY fileIconRevisionChanged)
    // Bumped when the application icons may have changed: ask `hasAppIcon` again.
    Q_PROPERTY(int appIconRevision READ appIconRevision NOTIFY appIconRevisionChanged)
public:
    static constexpr QLatin1StringView imageProviderName{"panelpicture"};

    ViewPictures(ThumbnailCache &thumbnails, AppIcons &appIcons, FileIcons &fileIcons,
                  QObject *parent = nullptr);

    // Makes the engine's views able to show these pictures.
    void install(QQmlEngine &engine);

    // A decoded thumbnail and how a row square of `side` points on a display of `scale` draws
    // it: {image, width, height, radius}; empty while it is not decoded. Loads nothing.
    Q_INVOKABLE QVariantMap thumbnail(const QString &id, QSizeF recordedSize, double side, double scale) const;
    // Reads and decodes the thumbnail off the UI thread; `thumbnailReady` says when it is there.
    Q_INVOKABLE void requestThumbnail(const QString &id);

    Q_INVOKABLE bool hasAppIcon(const QString &bundleID);
    Q_INVOKABLE QString appIconSource(const QString &bundleID) const;
    Q_INVOKABLE QString fileIconSource(const QString &path);

    int fileIconRevision() const { return m_fileIconRevision; }
    int appIconRevision() const { return m_appIconRevision; }
    // The application icons' index answers anew.
    void appIconIndexChanged();

    ThumbnailCache &thumbnails() const { return m_thumbnails; }
    AppIcons &appIcons() const { return m_appIcons; }

Q_SIGNALS:
    void thumbnailReady(const QString &id);
    void fileIconRevisionChanged();
    void appIconRevisionChanged();

private:
    ThumbnailCache &m_thumbnails;
    AppIcons &m_appIcons;
    FileIcons &m_fileIcons;
    int m_fileIconRevision = 0;
    int m_appIconRevision = 0;
};

} // namespace app
