/*
 * Places a window within the screens' visible areas, then checks the result once the window
 * manager has framed it. The event filter queues a check for each expose until one finds non-null
 * frame margins. That check stops the watching and calls the refit callback only if the framed
 * window reaches past its screen.
 */
#include "app/common/FramedWindowFit.h"

#include "app/common/WindowFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace app {

// The window is the parent, so it deletes this object along with itself.
FramedWindowFit::FramedWindowFit(QWindow &window, std::function<void()> refit)
    : QObject(&window), m_window(&window), m_refit(std::move(refit))
{
    window.installEventFilter(this);
}

void FramedWindowFit::place(QWindow &window, const QVariant &stored, QSize least,
                            const std::function<QSize(const std::optional<QRect> &)> &first)
{
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    const QScreen *screen = QGuiApplication::primaryScreen();
    const std::optional<QRect> visible = screen ? std::optional(screen->availableGeometry()) : std::nullopt;
    const WindowFrame::Placement placement =
        WindowFrame::place(stored, screens, visible, least, first(visible), window.frameMargins());
    window.setMinimumSize(placement.minimum);
    window.setGeometry(placement.frame);
}

// With a visible area of 1280x720 at 0,0, a frame whose top is at -30 does not fit. An empty
// visible area counts as fitting, so it triggers no refit.
bool FramedWindowFit::fits(const QRect &framed, const QRect &visible)
{
    return visible.isEmpty() || visible.contains(framed);
}

bool FramedWindowFit::eventFilter(QObject *watched, QEvent *event)
{
    // Looked at once the expose is delivered: by then the window has read its frame's extents.
    if (watched == m_window && event->type() == QEvent::Expose)
        QMetaObject::invokeMethod(this, &FramedWindowFit::check, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

void FramedWindowFit::check()
{
    if (m_done || !m_window || !m_window->isExposed())
        return;
    // Frameless, or not framed yet: the next expose tells.
    if (m_window->frameMargins().isNull())
        return;
    // Settled before m_refit runs, so exposes the refit causes start no second check.
    m_done = true;
    m_window->removeEventFilter(this);
    const QScreen *screen = m_window->screen();
    if (screen && !fits(m_window->frameGeometry(), screen->availableGeometry()) && m_refit)
        m_refit();
}

} // namespace app
