#pragma once

#include "core/capture/AppActivator.h"
#include "core/models/VaviFrontmost.h"
#include "core/capture/VaviTargetApp.h"
#include "kit/concurrency/Scheduler.h"

#include <QObject>

#include <memory>
#include <optional>

namespace vavi {

// Keeps track of the front while the panel is open. The panel takes the keyboard although it
// floats over another application; this object remembers that application, takes the front for
// the panel, hands it to a paste target and back, and gives it back when the panel closes for a
// reason that calls for it. It is also the activator of the paster, so every activation for a
// paste updates this bookkeeping. Main thread only.
//
// A QObject only so that a delayed hand-back can hold it weakly.
class VaviPanelFocus final : public QObject, public AppActivator {
    Q_OBJECT

public:
    // Why the panel closed.
    enum class Close {
        dismissed,      // the user closed it: hand the front back at once
        clickedOutside, // a click outside: hand back after `settle`, if nothing happened meanwhile
        lostFront,      // this application stopped being active: hand nothing back
        toVavi,         // one of this application's windows is shown instead: hand nothing back
        handedOff,      // the user was sent to another application: maybe hand back after `settle`
    };

    VaviPanelFocus(std::shared_ptr<VaviFrontmost> system, std::shared_ptr<AppActivator> activator,
                   kit::Scheduler &scheduler);
    ~VaviPanelFocus() override;

    const VaviFrontmost &system() const { return *m_system; }
    const AppActivator &activator() const { return *m_activator; }
    // The application to give the front back to.
    const std::optional<VaviTargetApp> &previous() const { return m_previous; }
    bool isOpen() const { return m_isOpen; }
    // This application took the front for the panel and has not given it back.
    bool holdsFront() const { return m_holdsFront; }
    // The front went to a paste target while the panel stays open.
    bool handedBackForPaste() const { return m_handedBackForPaste; }

    // Seconds before a delayed hand-back.
    double settle() const { return m_settle; }

    // The desktop's front as the panel begins to open.
    struct Front {
        std::optional<VaviTargetApp> app;
        bool vaviActive = false;
    };
    // Reads the front. The panel asks before it maps its window: a window manager may hold the
    // display while it takes a new window in, and a question asked meanwhile waits for it.
    Front readFront() const;
    // The panel is about to open over `front`, read just before; gives the application to paste
    // into.
    std::optional<VaviTargetApp> panelOpening(const Front &front);
    std::optional<VaviTargetApp> panelOpening() { return panelOpening(readFront()); }
    // Hands the front to `app`; false, and nothing changed, when it no longer runs.
    bool activate(const VaviTargetApp &app) override;
    // A paste was typed while the panel stays open: take the front back.
    void pasteLanded();
    // The user clicked the open panel while another application is active: take the front.
    void reclaim();
    // This application stopped being active; true tells the panel to close as `lostFront`.
    bool vaviResignedActive();
    // The panel closed for `reason`; hands the front back now, later or never.
    void panelClosed(Close reason);

private:
    void takeFront();
    void handBack();
    void delayedHandBack(quint64 generation, Close reason);

    std::shared_ptr<VaviFrontmost> m_system;
    std::shared_ptr<AppActivator> m_activator;
    std::optional<VaviTargetApp> m_previous;
    bool m_isOpen = false;
    bool m_holdsFront = false;
    bool m_handedBackForPaste = false;
    double m_settle = 0.25;
    kit::Scheduler &m_scheduler;
    // Raised by everything that makes a pending delayed hand-back stale.
    quint64 m_generation = 0;
    // The application this object most recently handed the front to.
    std::optional<VaviTargetApp> m_handingBackTo;
};

} // namespace vavi
