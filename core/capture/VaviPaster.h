#pragma once

#include "core/capture/VaviPasteboard.h"
#include "core/capture/VaviPayload.h"
#include "core/capture/AppActivator.h"
#include "core/capture/PasteOutcome.h"
#include "core/capture/PasteTyper.h"
#include "core/capture/VaviTargetApp.h"
#include "kit/concurrency/Scheduler.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace vavi {

// The last step of every paste: writes the payload to the clipboard, brings the application that
// was in front back, and a moment later types the paste chord into it. Without a target, without
// the permission to type, when the target cannot be brought forward or the chord cannot be typed,
// the copy just waits on the clipboard for the user to paste by hand. Main thread only.
class VaviPaster {
public:
    // Whether this program may type into other programs, asked anew at every paste.
    using IsTrusted = std::function<bool()>;
    // How far a paste got, answered once.
    using Done = std::function<void(PasteOutcome)>;

    VaviPaster(std::shared_ptr<VaviPasteboard> pasteboard, std::shared_ptr<PasteTyper> typer,
               std::shared_ptr<AppActivator> activator, IsTrusted isTrusted, double delay,
               std::optional<QString> sourceID, kit::Scheduler &scheduler);

    // Writes the payload and, when it can, activates `target` and types the chord `delay` seconds
    // later. Gives the clipboard's change count after the write, or as it was when nothing was
    // written, which the engine keeps so that its own write is not taken for a new copy. `done`
    // hears the outcome at once when nothing is to be typed, else once the chord has been tried:
    // only a chord that reached the target is a paste. An empty payload writes nothing and fails.
    qint64 paste(const VaviPayload &payload, const std::optional<VaviTargetApp> &target, Done done);
    // Writes the payload, even an empty one (the caller decides), and gives the new change count.
    qint64 copy(const VaviPayload &payload);

    // Asks now whether the paste chord may be typed; false without a way to ask.
    bool isTrusted() const { return m_isTrusted && m_isTrusted(); }
    double delay() const { return m_delay; }
    void setDelay(double seconds) { m_delay = seconds; }
    const std::optional<QString> &sourceID() const { return m_sourceID; }

private:
    std::shared_ptr<VaviPasteboard> m_pasteboard;
    std::shared_ptr<PasteTyper> m_typer;
    std::shared_ptr<AppActivator> m_activator;
    IsTrusted m_isTrusted;
    double m_delay;
    std::optional<QString> m_sourceID;
    kit::Scheduler &m_scheduler;
    // The typing waits end with the paster.
    QObject m_context;
};

} // namespace vavi
