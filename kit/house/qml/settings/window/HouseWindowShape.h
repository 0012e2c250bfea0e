#pragma once

#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Gives a frameless window its rounded outline. Under a compositor the window is translucent
// and its views draw the corners; without one a translucent pixel shows black, so the window
// is shaped to the outline instead (QWindow::setMask), and only the outline takes the pointer.
// Whether a compositor runs is the application's to say: the kit does not ask the display.
class HouseWindowShape : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QWindow *window READ window WRITE setWindow NOTIFY windowChanged)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY radiusChanged)
    Q_PROPERTY(bool compositing READ compositing WRITE setCompositing NOTIFY compositingChanged)
public:
    using QObject::QObject;

    // The region of a rounded rectangle `size` large with corners of `radius`, as whole pixels
    // whose centres lie inside the outline.
    static QRegion outline(QSize size, double radius);

    QWindow *window() const { return m_window; }
    void setWindow(QWindow *window);
    double radius() const { return m_radius; }
    void setRadius(double radius);
    bool compositing() const { return m_compositing; }
    void setCompositing(bool compositing);

Q_SIGNALS:
    void windowChanged();
    void radiusChanged();
    void compositingChanged();

private:
    void apply();

    QPointer<QWindow> m_window;
    QMetaObject::Connection m_widthWatch;
    QMetaObject::Connection m_heightWatch;
    double m_radius = 0;
    bool m_compositing = false;
};

} // namespace kit
