#include "core/capture/VaviPaster.h"

namespace vavi {

VaviPaster::VaviPaster(std::shared_ptr<VaviPasteboard> pasteboard, std::shared_ptr<PasteTyper> typer,
                       std::shared_ptr<AppActivator> activator, IsTrusted isTrusted, double delay,
                       std::optional<QString> sourceID, kit::Scheduler &scheduler)
    : m_pasteboard(std::move(pasteboard)), m_typer(std::move(typer)), m_activator(std::move(activator)),
      m_isTrusted(std::move(isTrusted)), m_delay(delay), m_sourceID(std::move(sourceID)), m_scheduler(scheduler)
{
}

qint64 VaviPaster::paste(const VaviPayload &payload, const std::optional<VaviTargetApp> &target, Done done)
{
    if (payload.isEmpty()) {
        done(PasteOutcome::failed);
        return m_pasteboard->changeCount();
    }
    // The write comes first: whatever happens next, the copy is on the clipboard.
    const qint64 count = m_pasteboard->write(payload, m_sourceID);
    if (!target || !m_isTrusted || !m_isTrusted() || !m_activator->activate(*target)) {
        done(PasteOutcome::copied);
        return count;
    }
    // The window manager needs a moment to hand the focus over. The chord itself is typed only if
    // the target still has the focus then, so a switch in the meantime cannot send it elsewhere;
    // a chord that typed nothing leaves the copy on the clipboard, and says so.
    m_scheduler.after(m_delay, &m_context, [typer = m_typer, app = *target, done = std::move(done)] {
        done(typer->sendPaste(app) == PasteTyper::Result::typed ? PasteOutcome::pasted : PasteOutcome::copied);
    }).detach();
    return count;
}

qint64 VaviPaster::copy(const VaviPayload &payload)
{
    return m_pasteboard->write(payload, m_sourceID);
}

} // namespace vavi
