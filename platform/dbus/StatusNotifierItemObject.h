/*
 * Declares the object behind a status notifier item and the picture type its icon property
 * carries. Qt's meta-object system publishes the properties, slots and signals under the names
 * written here, so those spellings are part of the bus interface. The picture type needs its
 * stream operators and its metatype declaration to cross the bus inside a list.
 */
#pragma once

#include "kit/widgets/menubar/StatusItem.h"

#include <QByteArray>
#include <QDBusArgument>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

namespace platform {

// One picture of a StatusNotifierItem's IconPixmap: width, height and ARGB32 pixels in network
// byte order.
struct StatusNotifierPixmap {
    int width = 0;
    int height = 0;
    // Holds width × height × 4 bytes, row after row without padding, each pixel as A, R, G, B; a 2
    // by 1 picture takes 8.
    QByteArray pixels;

    // Gives one picture at the image's own size, or an empty list for a null image.
    static QList<StatusNotifierPixmap> fromImage(const QImage &image);
};

// Qt D-Bus calls this pair once the type is registered with `qDBusRegisterMetaType`.
QDBusArgument &operator<<(QDBusArgument &argument, const StatusNotifierPixmap &pixmap);
const QDBusArgument &operator>>(const QDBusArgument &argument, StatusNotifierPixmap &pixmap);

// What DBusStatusNotifierItem exports: the org.kde.StatusNotifierItem properties and methods.
class StatusNotifierItemObject final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category CONSTANT)
    Q_PROPERTY(QString Id READ id CONSTANT)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QList<platform::StatusNotifierPixmap> IconPixmap READ iconPixmap)
    Q_PROPERTY(bool ItemIsMenu READ itemIsMenu CONSTANT)

public:
    explicit StatusNotifierItemObject(QString id);

    QString category() const;
    QString id() const { return m_id; }
    QString title() const { return m_title; }
    QString status() const;
    QList<StatusNotifierPixmap> iconPixmap() const { return m_pixmaps; }
    bool itemIsMenu() const { return false; }

    void setAppearance(const QImage &icon, const QString &title);
    // Replaces the handler set before; while it is empty, clicks do nothing.
    void setActivationHandler(kit::StatusItem::ActivationHandler handler) { m_handler = std::move(handler); }

public Q_SLOTS:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString &orientation);

Q_SIGNALS:
    // Carries no value: the listener reads the property again.
    void NewTitle();
    void NewIcon();
    void NewStatus(const QString &status);

private:
    QString m_id;
    QString m_title;
    QList<StatusNotifierPixmap> m_pixmaps;
    kit::StatusItem::ActivationHandler m_handler;
};

} // namespace platform

// Stands outside the namespace because the macro specializes a Qt template at global scope, which
// is why the type is written with its full name.
Q_DECLARE_METATYPE(platform::StatusNotifierPixmap)
