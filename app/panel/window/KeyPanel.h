#pragma once

#include "app/common/style/GlassStyle.h"

#include <QPointer>
#include <QQuickWindow>
#include <QRect>
#include <QRegion>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class X11PanelWindow;
}

namespace app {

// The floating panel's window: frameless, a tool window kept above the others, out of the
// taskbar and the pager and on every desktop. Its cards sit inside transparent margins that
// hold their shadows. Under a compositor the window has an alpha channel and only the cards
// take the pointer; without one the window is shaped to the cards, so the margins show what is
// below either way. Dragging a card's background (where no control takes the press) past the
// platform's drag distance moves the window; a click there, or any press on a control, never
// does. Main thread only.
class KeyPanel final : public QQuickWindow {
    Q_OBJECT

public:
    // The object name of the item under the cards that takes the presses no control takes.
    static constexpr const char *backgroundName = "cardClicks";

    // Whether the window is drawn blended with what is below.
    enum class Translucency { translucent, opaque };

    // `x11` must outlive the window; null leaves the X11 states and shapes to nobody (tests
    // on the offscreen platform).
    KeyPanel(Translucency translucency, platform::X11PanelWindow *x11);
    ~KeyPanel() override;

    Translucency translucency() const { return m_translucency; }

    // Called first when the panel is pressed while this application is not active.
    void setOnClickWhileInactive(std::function<void()> callback) { m_onClickWhileInactive = std::move(callback); }

    // Sizes the window to `metrics`, the cards' top-left corner at `cardTopLeft` (screen
    // pixels), and shapes it to the cards.
    void setCardFrame(QPointF cardTopLeft, const GlassStyle::Metrics &metrics);
    // The regions of the two cards with their rounded corners, in window coordinates.
    static QRegion cardRegion(const GlassStyle::Metrics &metrics);

    // Shows the window; an unmapped one gets its window-manager states first.
    void showPanel();

    // A menu of the panel's views has opened (a Qt Quick Controls popup with a `windowRect`
    // property: where it lies in the window). Until it closes, the window's shape takes in its
    // rectangle, so it is neither cut off nor clicked through, and it is the menu the panel
    // closes first.
    Q_INVOKABLE void holdMenu(QObject *menu);
    bool hasOpenMenu() const;
    // Closes the open menu; false when none was open.
    bool closeMenu();
    // Where the window takes the pointer and, without a compositor, draws: the cards and the
    // open menu.
    QRegion shape() const;

    // A drag of the cards handed to the window manager, until the window is active again: the
    // manager may take the keyboard focus for the length of the move.
    bool isBeingMoved() const { return m_beingMoved; }

Q_SIGNALS:
    // The window moved while shown (a drag, or the window manager).
    void movedWhileVisible();

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void exposeEvent(QExposeEvent *event) override;

private Q_SLOTS:
    void followMenu();

private:
    void applyShape();
    // Follow a press, and the moves after it, once the window has delivered them to its items.
    void pressDelivered(const QMouseEvent &event);
    void moveDelivered(const QMouseEvent &event);

    Translucency m_translucency;
    platform::X11PanelWindow *m_x11 = nullptr;
    std::function<void()> m_onClickWhileInactive;
    GlassStyle::Metrics m_metrics;
    QPointer<QObject> m_menu;
    QRect m_menuRect;
    // The window was mapped by the last show and has not been exposed since.
    bool m_awaitingExpose = false;
    bool m_beingMoved = false;
    // Where the left button went down on a card's background, while it is held and the
    // pointer has not yet gone past the drag distance.
    std::optional<QPointF> m_movePress;
};

} // namespace app
