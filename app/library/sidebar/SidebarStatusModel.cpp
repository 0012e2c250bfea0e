/*
 * Boils the engine's pause, access, problem and history state down to a dot, a text and one
 * control for the sidebar's foot. Engine signals, and a repeating tick while the status is shown,
 * all lead to `refresh`, which works everything out again and emits only on a difference. The
 * pause and resume calls go straight to the engine's capture loop and leave the shown values
 * alone, so those change only when `refresh` next reads the engine.
 */
#include "app/library/sidebar/SidebarStatusModel.h"

#include "app/common/ViewText.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/texts/VaviPanelText.h"
#include "kit/concurrency/Scheduler.h"

using namespace Qt::StringLiterals;

namespace app {

SidebarStatusModel::SidebarStatusModel(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
    connect(&m_services.engine, &vavi::VaviEngine::settingsChanged, this, &SidebarStatusModel::refresh);
    connect(&m_services.engine, &vavi::VaviEngine::accessChanged, this, &SidebarStatusModel::refresh);
    connect(&m_services.engine, &vavi::VaviEngine::problemChanged, this, &SidebarStatusModel::refresh);
    connect(&m_services.engine, &vavi::VaviEngine::isHistoryOpenChanged, this, &SidebarStatusModel::refresh);
    // Gives the first reader real values without waiting for a signal.
    refresh();
}

void SidebarStatusModel::refresh()
{
    // Read once, so the test for a pause and the text about it speak of the same moment.
    const kit::Date now = m_services.now ? m_services.now() : kit::Date();
    const std::optional<kit::Date> until = m_services.engine.settings().pausedUntil;
    const vavi::VaviPasteboardAccess access = m_services.engine.access();
    const std::optional<QString> &engineProblem = m_services.engine.problem();
    // A pause whose end equals `now` is already over. The order of the branches below matters: a
    // running pause hides the access state, and so offers "resume" rather than "allow".
    const bool paused = until && *until > now;
    QString dot;
    QString text;
    QString control;
    if (paused) {
        dot = u"orange"_s;
        text = vavi::VaviPanelText::pausedText(until, now);
        control = u"resume"_s;
    } else if (access != vavi::VaviPasteboardAccess::allowed) {
        dot = u"grey"_s;
        // The permission states arise only from a stand-in here; their texts stay as written.
        text = access == vavi::VaviPasteboardAccess::denied ? u"Not allowed to read copies"_s
                                                            : u"macOS asks before reading"_s;
        control = u"allow"_s;
    } else {
        dot = u"green"_s;
        text = u"Saving copies"_s;
        control = u"pause"_s;
    }
    // The engine's problem is said here in the panel's words, before a pause or the access:
    // copies are not kept or not saved. A closed history is never shown as saving.
    if (engineProblem) {
        // Only the dot and the text are replaced. A paused engine with a problem shows a grey dot
        // and the problem's words, yet still offers "resume".
        dot = u"grey"_s;
        text = viewText(*engineProblem);
    } else if (!paused && !m_services.engine.isHistoryOpen()) {
        dot = u"grey"_s;
    }
    // The tick calls this again and again, so an unchanged state must not reach the bindings. Any
    // new shown value has to join this comparison, or its changes may go unannounced.
    if (dot == m_dot && text == m_text && control == m_control && engineProblem.has_value() == m_problem)
        return;
    m_problem = engineProblem.has_value();
    m_dot = dot;
    m_text = text;
    m_control = control;
    Q_EMIT changed();
}

QString SidebarStatusModel::settingsHint() const
{
    return viewText(u"\u2318,"_s);
}

QString SidebarStatusModel::settingsHelp() const
{
    return viewText(u"Open Settings (\u2318,)"_s);
}

void SidebarStatusModel::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (shown) {
        // Brings the status up to date at once instead of after the first `refreshSeconds`. The
        // tick is needed because a pause is judged against the clock, so the status can go stale
        // with time alone.
        refresh();
        m_tick = m_services.scheduler.every(refreshSeconds, this, [this] { refresh(); });
    } else {
        m_tick = {};
    }
    Q_EMIT shownChanged();
}

void SidebarStatusModel::pauseForAnHour()
{
    m_services.engine.capture().pauseFor(3600);
}

void SidebarStatusModel::pauseUntilTomorrow()
{
    m_services.engine.capture().pauseUntilTomorrow(m_services.calendar);
}

void SidebarStatusModel::pauseUntilResumed()
{
    m_services.engine.capture().pause(std::nullopt);
}

void SidebarStatusModel::resume()
{
    m_services.engine.capture().resume();
}

void SidebarStatusModel::allow()
{
    // The callback is optional; when it is not set, the request does nothing.
    if (m_services.openPrivacySettings)
        m_services.openPrivacySettings();
}

void SidebarStatusModel::openSettings()
{
    if (m_services.openSettings)
        m_services.openSettings();
}

} // namespace app
