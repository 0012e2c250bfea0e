#pragma once

#include "kit/files/UserDefaults.h"
#include "kit/widgets/menubar/HideQuestion.h"
#include "kit/widgets/menubar/MenuBarItemClicks.h"
#include "kit/widgets/menubar/StatusItem.h"

#include <QImage>
#include <QMargins>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QWindow>

#include <functional>
#include <memory>

namespace kit {

// A menu-bar application's icon: a status item whose clicks open and close the application's
// panel by the click rules, shown while the host's default "showsMenuBarIcon" says so (absent
// or not a truth value: shown). The desktop's status area does not tell when the user removes
// the item, and user defaults tell no changes, so `setShowsIcon` is the one writer of the
// default and applies it at once. The status area offers no highlight and no icon frame: the
// pointer is never on the icon, and only the panel counts. Main thread only.
class MenuBarIcon final : public QObject {
public:
    static constexpr QLatin1StringView showsIconKey{"showsMenuBarIcon"};

    struct Calls {
        // Opens the panel at the point of the click that asked for it.
        std::function<void(QPoint)> open;
        std::function<void()> close;
    };
    struct Pointer {
        // Seconds of a monotonic clock.
        std::function<double()> now;
        std::function<bool()> buttonsDown;
        std::function<QPoint()> position;
    };

    // `item` and `defaults` must outlive the icon.
    MenuBarIcon(StatusItem &item, UserDefaults &defaults, QImage image, QString accessibilityLabel, Calls calls,
                Pointer pointer, QObject *parent = nullptr);

    static bool showsIcon(const UserDefaults &defaults);
    bool showsIcon() const { return showsIcon(m_defaults); }
    // Writes the default and shows or withdraws the item; hiding closes the panel first.
    void setShowsIcon(bool shows);

    MenuBarItemClicks &clicks() { return *m_clicks; }
    void setLog(std::function<void(const QString &)> log);

    QWindow *panel() const { return m_panel; }
    void setPanel(QWindow *panel) { m_panel = panel; }
    void setPanelRoom(QMargins room) { m_panelRoom = room; }

    // The visible content of a window frame that keeps `room` transparent around it; a side
    // that would be negative is 0.
    static QRect contentRect(const QRect &frame, const QMargins &room);
    bool pointerIsInPanel() const;
    bool pointerIsOnIcon() const { return false; }
    bool pointerIsOnIconOrPanel() const { return pointerIsOnIcon() || pointerIsInPanel(); }

    // Closes the panel and asks whether to hide the icon; "Hide Icon" writes the default.
    void confirmHide(const QString &appName, HideQuestion &question);
    static HideQuestion::Texts hideTexts(const QString &appName);

private:
    void applyVisibility();

    StatusItem &m_item;
    UserDefaults &m_defaults;
    QImage m_image;
    QString m_label;
    Calls m_calls;
    Pointer m_pointer;
    QPoint m_lastActivation;
    std::unique_ptr<MenuBarItemClicks> m_clicks;
    QPointer<QWindow> m_panel;
    QMargins m_panelRoom;
};

} // namespace kit
