#pragma once

#include "kit/widgets/menubar/MenuBarClickRules.h"

#include <QObject>
#include <QString>

#include <functional>

namespace kit {

// Applies the click rules to the clicks of one menu-bar item and calls its owner back. What
// opening and closing mean is the owner's (`Actions`); the clock, the mouse buttons, the
// highlight and the system's sessions come in as `System`, so the object runs without a real
// menu bar. Main thread only.
class MenuBarItemClicks final : public QObject {
public:
    struct Actions {
        // Opens the panel; true when it did open.
        std::function<bool()> open;
        std::function<void()> close;
        std::function<bool()> pointerIsInPanel;
    };
    struct System {
        bool usesSessions = false;
        std::function<void()> cancelSession;
        std::function<void(bool)> highlight;
        std::function<bool()> mouseIsDown;
        // Seconds of a monotonic clock.
        std::function<double()> now;
    };

    MenuBarItemClicks(Actions actions, System system, QObject *parent = nullptr);

    bool isOpen() const { return m_rules.isOpen; }
    const MenuBarClickRules &rules() const { return m_rules; }

    // Turned off while the panel is open, it closes the panel through the owner first.
    void setTakesClicks(bool takes);

    // Diagnostic lines; none are made while it is empty.
    void setLog(std::function<void(const QString &)> log) { m_log = std::move(log); }

    // A click on the item (its button came up). Ignored while clicks are not taken.
    void clickedButton();
    void openPanel();
    void closePanel();
    // The owner opened or closed the panel by other means than this object.
    void panelDidOpen();
    void panelDidClose();
    void sessionBegan();
    void sessionEnded();

private:
    void closeWithButtons();
    void syncHighlight();
    void log(const QString &line) const;

    Actions m_actions;
    System m_system;
    MenuBarClickRules m_rules;
    std::function<void(const QString &)> m_log;
    bool m_takesClicks = true;
};

} // namespace kit
