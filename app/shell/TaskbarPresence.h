#pragma once

#include "app/shell/DockPresence.h"
#include "platform/x11/X11TaskbarEntry.h"

#include <QPointer>
#include <QWindow>

namespace app {

// The activation policy on X11: an accessory application keeps its windows out of the taskbar. The windows that are shown when the policy changes follow at once; a window
// shown later is adopted by whoever shows it. Main thread only.
class TaskbarPresence final : public DockPresence {
public:
    ActivationPolicy policy() const override { return m_policy; }
    void setPolicy(ActivationPolicy policy) override;
    // Brings a window just shown in line with the policy.
    void adopt(QWindow &window);

private:
    platform::X11TaskbarEntry::Entry entry() const;

    ActivationPolicy m_policy = ActivationPolicy::regular;
    platform::X11TaskbarEntry m_taskbar;
};

} // namespace app
