/*
 * Keeps at most one wait running for the model's notice, beginning with the one already showing at
 * construction.
 */
#include "app/library/detail/NoticeTimer.h"

#include "core/models/library/VaviLibraryViewModel.h"
#include "kit/concurrency/Scheduler.h"

namespace app {

NoticeTimer::NoticeTimer(vavi::VaviLibraryViewModel &model, kit::Scheduler &scheduler, QObject *parent)
    : QObject(parent), m_model(&model), m_scheduler(scheduler)
{
    connect(&model, &vavi::VaviLibraryViewModel::noticeChanged, this, &NoticeTimer::follow);
    follow();
}

void NoticeTimer::follow()
{
    if (!m_model)
        return;
    const std::optional<QString> &notice = m_model->notice();
    // With no wait running, even an unchanged text goes on to get one.
    if (notice == m_followed && (m_wait.isActive() || !notice))
        return;
    m_followed = notice;
    m_wait.cancel();
    if (!notice)
        return;
    m_wait = m_scheduler.after(shownFor, this, [this] {
        // Emptied first, so a follow() set off by the clearing finds no wait.
        m_wait = {};
        if (m_model)
            m_model->clearNotice();
    });
}

} // namespace app
