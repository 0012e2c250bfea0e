#include "app/onboarding/VaviWelcomeWindow.h"

#include "app/common/FramedWindowFit.h"
#include "app/common/WindowFrame.h"
#include "kit/welcome/HouseWelcomePlacement.h"

#include <QCloseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>

#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// What the window's own area may take of its screen: the visible area less the frame the
// window manager draws round the window, as far as the window knows it yet.
std::optional<QRectF> visibleFrame(const QWindow &window)
{
    const QScreen *screen = window.screen();
    return screen ? std::optional(QRectF(WindowFrame::room(screen->availableGeometry(), window.frameMargins())))
                  : std::nullopt;
}

} // namespace

// The close button and the window manager's close finish the flow, which hides the window; the
// window itself is never closed, so the next show reuses it. Once the application is quitting,
// a close is let through: it closes every window before it quits, and a window that refused
// would keep it running.
class VaviWelcomeWindow::ClosingWindow final : public kit::HouseWelcomeWindow {
public:
    explicit ClosingWindow(std::function<void()> closing) : m_closing(std::move(closing))
    {
        // An ordinary titled window here: the window manager frames it with its close button
        // and moves it by its title bar, as a KDE or GNOME first-run window is.
        setFlags(flags() & ~Qt::FramelessWindowHint);
        if (QCoreApplication *application = QCoreApplication::instance())
            application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            m_quitting = true;
        return kit::HouseWelcomeWindow::eventFilter(watched, event);
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Close && !m_quitting) {
            event->ignore();
            if (m_closing)
                m_closing();
            return true;
        }
        return kit::HouseWelcomeWindow::event(event);
    }

private:
    std::function<void()> m_closing;
    bool m_quitting = false;
};

VaviWelcomeWindow::VaviWelcomeWindow(QQmlEngine &engine, VaviWelcomeController &controller,
                                     std::function<bool()> reducesMotion)
{
    const QPointer<VaviWelcomeController> owner(&controller);
    m_window = std::make_unique<ClosingWindow>([owner] {
        if (owner)
            QMetaObject::invokeMethod(owner.data(), &VaviWelcomeController::finish, Qt::QueuedConnection);
    });
    m_window->setTitle(QCoreApplication::translate("VaviWelcome", "Welcome to Pellmar Clipboard"));
    m_window->setCornerRadius(cornerRadius);

    QQmlComponent component(&engine, QUrl(u"qrc:/Pellmar/Onboarding/VaviWelcomeRoot.qml"_s));
    m_root.reset(qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{u"welcome"_s, QVariant::fromValue<QObject *>(&controller.state())},
         {u"controller"_s, QVariant::fromValue<QObject *>(&controller)}})));
    if (!m_root) {
        qWarning("The welcome window's view could not be made: %s", qPrintable(component.errorString()));
    } else {
        m_root->setParentItem(m_window->contentItem());
        m_root->setSize(m_window->size());
        connect(m_window.get(), &QWindow::widthChanged, m_root.get(), [this] { m_root->setWidth(m_window->width()); });
        connect(m_window.get(), &QWindow::heightChanged, m_root.get(),
                [this] { m_root->setHeight(m_window->height()); });
        m_window->setStage(m_root.get());
        connect(m_root.get(), SIGNAL(measured(double, double)), this, SLOT(placeWindow(double, double)),
                Qt::QueuedConnection);
        QMetaObject::invokeMethod(m_root.get(), "remeasure");
    }
    m_resizer = std::make_unique<kit::HouseWelcomeResizer>(m_window.get(), [] {});
    // Placed once more when framed, should the frame then not fit the screen: at once, at the
    // size the view asks for, in place of a move that was set out without the frame.
    new FramedWindowFit(*m_window, [this] {
        if (const std::optional<QRectF> visible = visibleFrame(*m_window))
            m_resizer->move(kit::HouseWelcomePlacement::resized(QRectF(m_window->geometry()),
                                                                m_wanted.value_or(QSizeF(m_window->size())), *visible),
                            false);
    });
    m_resizer->setReducesMotion(std::move(reducesMotion));
}

VaviWelcomeWindow::~VaviWelcomeWindow()
{
    m_resizer.reset();
    m_root.reset();
}

bool VaviWelcomeWindow::isVisible() const
{
    return m_window->isVisible();
}

void VaviWelcomeWindow::present()
{
    const std::optional<QRectF> visible = visibleFrame(*m_window);
    m_window->setFrame(kit::HouseWelcomePlacement::centred(
        QSizeF(m_window->size()), visible.value_or(kit::HouseWelcomePlacement::fallbackVisibleFrame)));
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void VaviWelcomeWindow::hide()
{
    m_window->hide();
}

void VaviWelcomeWindow::placeWindow(double width, double height)
{
    // `!(x > 1)` also turns away a size that is not a number.
    if (!(width > 1) || !(height > 1) || !std::isfinite(width) || !std::isfinite(height))
        return;
    const QSizeF size(width, height);
    m_wanted = size;
    const QRectF present(m_window->geometry());
    const std::optional<QRectF> visible = visibleFrame(*m_window);
    if (m_window->isVisible()) {
        if (present.size() == size || !visible)
            return;
        m_resizer->move(kit::HouseWelcomePlacement::resized(present, size, *visible), true);
        return;
    }
    m_resizer->move(QRectF(present.topLeft(), size), false);
    m_window->setFrame(kit::HouseWelcomePlacement::centred(
        size, visible.value_or(kit::HouseWelcomePlacement::fallbackVisibleFrame)));
}

} // namespace app
