#pragma once

#include "kit/house/desktop/DesktopPictureSource.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;

namespace kit {

// The backdrop behind a settings window: the user's desktop picture covering the item (top
// aligned), else the kit's dawn picture placed so its band starts 30 % down, else deep blue.
// With `prefersDawn` the desktop picture is never asked for, so its file is never opened.
// The source is the item's `source`, else the one installed in the engine; without either
// the colour shows.
class DesktopPictureItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(DesktopPicture)
    Q_PROPERTY(bool prefersDawn READ prefersDawn WRITE setPrefersDawn NOTIFY prefersDawnChanged)
    Q_PROPERTY(kit::DesktopPictureSource *source READ source WRITE setSource NOTIFY sourceChanged)
    // What is drawn now: "picture", "dawn" or "colour".
    Q_PROPERTY(QString shows READ shows NOTIFY showsChanged)
public:
    // Where the engine keeps the source every backdrop without its own reads.
    static constexpr const char *sourceProperty = "pellmarDesktopPictureSource";
    // `source` must outlive the engine's items.
    static void install(QQmlEngine &engine, DesktopPictureSource *source);

    explicit DesktopPictureItem(QQuickItem *parent = nullptr);

    bool prefersDawn() const { return m_prefersDawn; }
    void setPrefersDawn(bool prefersDawn);
    DesktopPictureSource *source() const { return m_source; }
    void setSource(DesktopPictureSource *source);
    QString shows() const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void prefersDawnChanged();
    void sourceChanged();
    void showsChanged();

protected:
    void componentComplete() override;

private:
    enum class Shown { picture, dawn, colour };

    void refresh();

    bool m_prefersDawn = false;
    QPointer<DesktopPictureSource> m_source;
    QMetaObject::Connection m_loaded;
    Shown m_shown = Shown::colour;
    QImage m_image;
};

} // namespace kit
