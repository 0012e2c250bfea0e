#include "app/panel/window/KeyPanel.h"

#include "app/panel/window/PanelPlacement.h"
#include "platform/x11/X11PanelWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQmlProperty>
#include <QStyleHints>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// `rect` with its corners rounded by `radius`: the straight middle bands and a circle in each
// corner, which QRegion keeps as the pixel rows that approximate it.
QRegion roundedRegion(const QRect &rect, double radius)
{
    const int r = std::min({int(std::lround(radius)), rect.width() / 2, rect.height() / 2});
    if (r <= 0)
        return QRegion(rect);
    const int d = 2 * r;
    QRegion region(rect.adjusted(r, 0, -r, 0));
    region += rect.adjusted(0, r, 0, -r);
    for (const QPoint corner : {rect.topLeft(), QPoint(rect.right() - d + 1, rect.top()),
                                QPoint(rect.left(), rect.bottom() - d + 1), QPoint(rect.right() - d + 1, rect.bottom() - d + 1)})
        region += QRegion(QRect(corner, QSize(d, d)), QRegion::Ellipse);
    return region;
}

} // namespace

KeyPanel::KeyPanel(Translucency translucency, platform::X11PanelWindow *x11)
    : m_translucency(translucency), m_x11(x11)
{
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::NoDropShadowWindowHint);
    setTitle(QStringLiteral("Pellmar Clipboard"));
    if (translucency == Translucency::translucent) {
        QSurfaceFormat surface = format();
        surface.setAlphaBufferSize(8);
        setFormat(surface);
        setColor(Qt::transparent);
    } else {
        // Without a compositor the margins are cut away; what is left is the cards.
        setColor(Qt::transparent);
    }
    connect(this, &QWindow::activeChanged, this, [this] {
        if (isActive())
            m_beingMoved = false;
    });
}

KeyPanel::~KeyPanel()
{
    // The menu goes with the window's items, after this class's part of the window is gone.
    if (m_menu)
        disconnect(m_menu, nullptr, this, nullptr);
}

QRegion KeyPanel::cardRegion(const GlassStyle::Metrics &metrics)
{
    const int left = int(PanelPlacement::leftMargin);
    const int top = int(PanelPlacement::topMargin);
    const int width = int(metrics.width);
    // The search card is 58 high; the results card starts 10 below it.
    const QRect search(left, top, width, 58);
    const QRect results(left, top + 68, width, int(metrics.resultsHeight));
    return roundedRegion(search, GlassStyle::searchCardRadius)
        .united(roundedRegion(results, GlassStyle::resultsCardRadius));
}

void KeyPanel::setCardFrame(QPointF cardTopLeft, const GlassStyle::Metrics &metrics)
{
    m_metrics = metrics;
    const QRectF frame = PanelPlacement::windowFrame(cardTopLeft, {metrics.width, metrics.panelHeight()});
    setGeometry(frame.toRect());
    applyShape();
}

void KeyPanel::showPanel()
{
    if (!isVisible() && m_x11) {
        create();
        m_x11->prepareForMap(static_cast<std::uint32_t>(winId()));
        applyShape();
        m_awaitingExpose = true;
    }
    show();
    if (m_x11)
        platform::X11PanelWindow::sendToolkitRequests();
}

void KeyPanel::exposeEvent(QExposeEvent *event)
{
    QQuickWindow::exposeEvent(event);
    // Exposed means managed: the window manager now hears requests about the window. Its
    // frame follows the window's input shape only when told of a change (openbox reads none
    // at the map), so the shape is set once more.
    if (m_awaitingExpose && isExposed() && m_x11) {
        m_awaitingExpose = false;
        m_x11->requestStates(static_cast<std::uint32_t>(winId()));
        applyShape();
    }
}

void KeyPanel::holdMenu(QObject *menu)
{
    if (m_menu == menu)
        return;
    closeMenu();
    m_menu = menu;
    if (menu) {
        QQmlProperty(menu, QStringLiteral("windowRect")).connectNotifySignal(this, SLOT(followMenu()));
        QQmlProperty(menu, QStringLiteral("visible")).connectNotifySignal(this, SLOT(followMenu()));
    }
    followMenu();
}

bool KeyPanel::hasOpenMenu() const
{
    return m_menu && m_menu->property("visible").toBool();
}

bool KeyPanel::closeMenu()
{
    const bool open = hasOpenMenu();
    if (QObject *menu = m_menu.data()) {
        m_menu = nullptr;
        disconnect(menu, nullptr, this, nullptr);
        if (open)
            QMetaObject::invokeMethod(menu, "close");
    }
    followMenu();
    return open;
}

void KeyPanel::followMenu()
{
    const QRect rect = hasOpenMenu() ? m_menu->property("windowRect").toRectF().toAlignedRect() : QRect();
    if (rect == m_menuRect)
        return;
    m_menuRect = rect;
    applyShape();
}

QRegion KeyPanel::shape() const
{
    return cardRegion(m_metrics).united(m_menuRect.intersected(QRect(QPoint(), size())));
}

void KeyPanel::applyShape()
{
    const QRegion region = shape();
    if (m_translucency == Translucency::opaque) {
        setMask(region);
        return;
    }
    if (m_x11 && handle()) {
        const QList<QRect> rects(region.begin(), region.end());
        m_x11->setInputRegion(static_cast<std::uint32_t>(winId()), rects);
    }
}

void KeyPanel::mousePressEvent(QMouseEvent *event)
{
    const bool clicks = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    if (clicks && QGuiApplication::applicationState() != Qt::ApplicationActive && m_onClickWhileInactive)
        m_onClickWhileInactive();
    event->setAccepted(false);
    QQuickWindow::mousePressEvent(event);
}

bool KeyPanel::event(QEvent *event)
{
    // Qt Quick calls the mouse handlers above before its items see the press; which item took
    // it is known only once the window has delivered it.
    const bool handled = QQuickWindow::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: pressDelivered(*static_cast<QMouseEvent *>(event)); break;
    case QEvent::MouseMove: moveDelivered(*static_cast<QMouseEvent *>(event)); break;
    case QEvent::MouseButtonRelease: m_movePress.reset(); break;
    default: break;
    }
    return handled;
}

void KeyPanel::pressDelivered(const QMouseEvent &event)
{
    m_movePress.reset();
    if (event.button() != Qt::LeftButton || event.points().isEmpty() ||
        !cardRegion(m_metrics).contains(event.position().toPoint()))
        return;
    // Only a press the cards' background took may become a move, and only once dragged: a move
    // started by a click outlives the button under some window managers, which then carry the
    // window along with the pointer and take the next key to end the move.
    const QObject *grabber = event.exclusiveGrabber(event.points().constFirst());
    if (grabber && grabber->objectName() == QLatin1StringView(backgroundName))
        m_movePress = event.globalPosition();
}

void KeyPanel::moveDelivered(const QMouseEvent &event)
{
    if (!m_movePress)
        return;
    if (!event.buttons().testFlag(Qt::LeftButton)) {
        m_movePress.reset();
        return;
    }
    if ((event.globalPosition() - *m_movePress).manhattanLength() < QGuiApplication::styleHints()->startDragDistance())
        return;
    m_movePress.reset();
    m_beingMoved = startSystemMove() || m_beingMoved;
}

void KeyPanel::moveEvent(QMoveEvent *event)
{
    QQuickWindow::moveEvent(event);
    if (isVisible())
        Q_EMIT movedWhileVisible();
}

} // namespace app
