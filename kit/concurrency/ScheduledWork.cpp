/*
 * Moving a handle passes its ticket on and leaves the source empty, so the source's destructor
 * cancels nothing.
 */
#include "kit/concurrency/ScheduledWork.h"

#include <utility>

namespace kit {

void ScheduledWork::Ticket::cancel()
{
    if (m_cancelled)
        return;
    // Set before `stopped`, so a cancel made from inside it returns at once.
    m_cancelled = true;
    stopped();
    deleteLater();
}

ScheduledWork::ScheduledWork(ScheduledWork &&other) noexcept
    : m_ticket(std::exchange(other.m_ticket, nullptr)), m_plan(other.m_plan)
{
}

ScheduledWork &ScheduledWork::operator=(ScheduledWork &&other) noexcept
{
    if (this != &other) {
        // Without this, work already held would run on with no handle to stop it.
        cancel();
        m_ticket = std::exchange(other.m_ticket, nullptr);
        m_plan = other.m_plan;
    }
    return *this;
}

void ScheduledWork::cancel()
{
    if (m_ticket)
        m_ticket->cancel();
    m_ticket.clear();
}

} // namespace kit
