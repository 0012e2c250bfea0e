#pragma once

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace kit {

class PhotoSlideshow;

// The host's photo slideshow for views. A widget names itself by a UUID in text, hands its
// folder as the map `folder` makes (path, Base64 bookmark, name), and reads its frame as a map:
// the addresses of the current and previous pictures in the "photos" image provider (absent
// when there is none), whether the folder is empty and whether there is a folder at all.
class PhotoSlideshowQml final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(PhotoSlideshow)
    QML_UNCREATABLE("made by the host around its photo slideshow")
    Q_PROPERTY(QVariantList intervals READ intervals CONSTANT)
    Q_PROPERTY(int defaultMinutes READ defaultMinutes CONSTANT)
public:
    static constexpr QLatin1StringView imageProviderName{"photos"};

    // `slideshow` must outlive this object.
    explicit PhotoSlideshowQml(PhotoSlideshow &slideshow, QObject *parent = nullptr);

    // Makes the module importable in `engine` and adds the "photos" image provider; `slideshow`
    // must outlive the engine.
    static void install(QQmlEngine &engine, PhotoSlideshow &slideshow);

    QVariantList intervals() const;
    int defaultMinutes() const;

    // What a widget keeps of a folder the user chose; an empty map for a path that names nothing.
    Q_INVOKABLE QVariantMap folder(const QString &path) const;
    // `folder` as `folder` made it, or an empty map for none.
    Q_INVOKABLE void start(const QString &id, const QVariantMap &folder, int minutes, double pixels);
    Q_INVOKABLE void pause(const QString &id);
    Q_INVOKABLE void close(const QString &id);
    Q_INVOKABLE void next(const QString &id);
    Q_INVOKABLE void previous(const QString &id);
    Q_INVOKABLE bool canAdvance(const QString &id) const;
    Q_INVOKABLE bool canGoBack(const QString &id) const;
    Q_INVOKABLE QString currentURL(const QString &id) const;
    // {current, previous, isEmpty, hasFolder}; an empty map while there is nothing to show yet.
    Q_INVOKABLE QVariantMap frame(const QString &id) const;

Q_SIGNALS:
    void frameChanged(const QString &id);

private:
    PhotoSlideshow &m_slideshow;
};

} // namespace kit
