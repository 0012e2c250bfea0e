/*
 * Drives the guide's panel from a repeating timer. `show` stores the texts, makes the panel if
 * there is none and starts the timer, but does not display anything itself. Each tick runs
 * `followStep`, which asks the desktop for a frame and places, shows or hides the panel to match.
 * `markGranted` changes only the flag the view reads, and `hide` ends the cycle.
 */
#include "kit/welcome/qml/SystemSettingsGuide.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/welcome/SystemSettingsGuideFrame.h"

#include <QCoreApplication>

namespace kit {

SystemSettingsGuide::SystemSettingsGuide(Scheduler &scheduler, GuideDesktop &desktop, Setup setup,
                                         PanelFactory makePanel, QObject *parent)
    : QObject(parent)
    , m_scheduler(scheduler)
    , m_desktop(desktop)
    , m_setup(std::move(setup))
    , m_makePanel(std::move(makePanel))
{
}

SystemSettingsGuide::~SystemSettingsGuide() = default;

QString SystemSettingsGuide::defaultGrantedDetail()
{
    return QCoreApplication::translate("SystemSettingsGuide", "Taking you back…");
}

void SystemSettingsGuide::show(const QString &appName, const QString &title, const QString &detail,
                               const QString &grantedTitle, const QString &grantedDetail)
{
    m_appName = appName;
    m_title = title;
    m_detail = detail;
    m_grantedTitle = grantedTitle;
    m_grantedDetail = grantedDetail;
    Q_EMIT textsChanged();
    if (m_granted) {
        m_granted = false;
        Q_EMIT grantedChanged();
    }
    // The panel comes after the texts because SystemSettingsGuideWindow reads `appName` for its
    // title while it is built.
    if (!m_panel && m_makePanel)
        m_panel = m_makePanel(*this);
    // Replacing the handle cancels the timer of an earlier `show`: one timer at a time.
    m_follow = m_scheduler.every(followInterval, this, [this] { followStep(); }, followTolerance);
}

void SystemSettingsGuide::markGranted()
{
    if (m_granted)
        return;
    m_granted = true;
    Q_EMIT grantedChanged();
}

void SystemSettingsGuide::hide()
{
    // The timer goes first, so no later tick can bring the panel back.
    m_follow.cancel();
    if (m_panel && m_panel->isVisible())
        m_panel->hide();
}

void SystemSettingsGuide::followStep()
{
    if (!m_panel)
        return;
    // The window list is read only while the settings application is in front.
    const QString &settingsID = m_setup.settingsDesktopID;
    const std::optional<GuideDesktop::FrontApp> front =
        settingsID.isEmpty() ? std::nullopt : m_desktop.frontApp();
    const bool inFront = front && front->desktopId == settingsID;
    const std::optional<QRectF> frame =
        inFront ? SystemSettingsGuideFrame::guideFrame(front, settingsID, m_desktop.windows()) : std::nullopt;
    if (!frame) {
        if (m_panel->isVisible())
            m_panel->hide();
        return;
    }
    // An unchanged frame is not set again at every tick, and a hidden panel is moved before it is
    // shown, so it appears in place.
    if (m_panel->frame() != *frame)
        m_panel->setFrame(*frame);
    if (!m_panel->isVisible())
        m_panel->show();
}

} // namespace kit
