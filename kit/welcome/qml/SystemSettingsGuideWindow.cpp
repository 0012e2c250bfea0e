#include "kit/welcome/qml/SystemSettingsGuideWindow.h"

#include "kit/welcome/SystemSettingsGuideFrame.h"
#include "kit/welcome/qml/SystemSettingsGuide.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

using namespace Qt::StringLiterals;

namespace kit {

SystemSettingsGuideWindow::SystemSettingsGuideWindow(QQmlEngine &engine, SystemSettingsGuide &guide)
{
    // A tool window that accepts no focus: showing it never takes the keyboard from the settings
    // application the user is working in.
    m_window.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    m_window.setColor(Qt::transparent);
    m_window.setTitle(guide.appName());
    const QSizeF size = SystemSettingsGuideFrame::panelSize;
    m_window.resize(size.toSize());

    QQmlComponent component(&engine, QUrl(u"qrc:/Pellmar/Welcome/SystemSettingsGuideView.qml"_s));
    m_view.reset(component.createWithInitialProperties({{u"guide"_s, QVariant::fromValue<QObject *>(&guide)}}));
    if (auto *item = qobject_cast<QQuickItem *>(m_view.get())) {
        item->setParentItem(m_window.contentItem());
        item->setSize(size);
    } else {
        qWarning("The settings guide's view could not be made: %s", qPrintable(component.errorString()));
    }
}

SystemSettingsGuideWindow::~SystemSettingsGuideWindow()
{
    // The view goes before the window it sits in.
    m_view.reset();
}

bool SystemSettingsGuideWindow::isVisible() const
{
    return m_window.isVisible();
}

QRectF SystemSettingsGuideWindow::frame() const
{
    // While the window is where it was put, the frame asked for is the one it has, so a
    // follower comparing frames does not move it again at every look.
    return m_window.geometry() == m_frame.toRect() ? m_frame : QRectF(m_window.geometry());
}

void SystemSettingsGuideWindow::setFrame(const QRectF &frame)
{
    m_frame = frame;
    m_window.setGeometry(frame.toRect());
}

void SystemSettingsGuideWindow::show()
{
    m_window.show();
    m_window.raise();
}

void SystemSettingsGuideWindow::hide()
{
    m_window.hide();
}

} // namespace kit
