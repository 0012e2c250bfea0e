#include "app/panel/KeyPanel.h"

#include "app/panel/PanelPlacement.h"
#include "platform/x11/X11PanelWindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QSurfaceFormat>

namespace app {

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
}

KeyPanel::~KeyPanel() = default;

QRegion KeyPanel::cardRegion(const PanelStyle::Metrics &metrics)
{
    const int left = int(PanelPlacement::leftMargin);
    const int top = int(PanelPlacement::topMargin);
    const int width = int(metrics.width);
    // The search card is 58 high; the results card starts 10 below it.
    const QRect search(left, top, width, 58);
    const QRect results(left, top + 68, width, int(metrics.resultsHeight));
    return QRegion(search).united(results);
}

void KeyPanel::setCardFrame(QPointF cardTopLeft, const PanelStyle::Metrics &metrics)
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
    }
    show();
}

void KeyPanel::applyShape()
{
    const QRegion cards = cardRegion(m_metrics);
    if (m_translucency == Translucency::opaque) {
        setMask(cards);
        return;
    }
    if (m_x11 && handle()) {
        const QList<QRect> rects(cards.begin(), cards.end());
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
    // No control took the press: it landed on a card's background, which moves the window.
    if (!event->isAccepted() && event->button() == Qt::LeftButton &&
        cardRegion(m_metrics).contains(event->position().toPoint())) {
        startSystemMove();
        event->accept();
    }
}

void KeyPanel::moveEvent(QMoveEvent *event)
{
    QQuickWindow::moveEvent(event);
    if (isVisible())
        Q_EMIT movedWhileVisible();
}

} // namespace app
