/*
 * Carries out the steps the click rules choose, for items that report finished clicks and for
 * items that report sessions. Both ways meet in openPanel and closePanel, which call the owner's
 * actions and then record the result in the rules. An owner that opens or closes the panel by
 * itself reports it through panelDidOpen and panelDidClose. With sessions, a close cancels the
 * running one; without them, the highlight follows the open state.
 */
#include "kit/widgets/menubar/MenuBarItemClicks.h"

#include <QMetaObject>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QString yesNo(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

} // namespace

MenuBarItemClicks::MenuBarItemClicks(Actions actions, System system, QObject *parent)
    : QObject(parent), m_actions(std::move(actions)), m_system(std::move(system))
{
}

void MenuBarItemClicks::setTakesClicks(bool takes)
{
    if (takes == m_takesClicks)
        return;
    m_takesClicks = takes;
    // closePanel does not look at the flag, so an open panel still closes after clicks are turned
    // off.
    if (!takes)
        closePanel();
}

void MenuBarItemClicks::clickedButton()
{
    if (!m_takesClicks)
        return;
    switch (m_rules.stepForClick(m_system.now())) {
    case MenuBarClickRules::Step::close:
        closePanel();
        break;
    case MenuBarClickRules::Step::open:
        openPanel();
        break;
    case MenuBarClickRules::Step::none:
    case MenuBarClickRules::Step::endSession:
        break;
    }
}

void MenuBarItemClicks::openPanel()
{
    // The rules learn of the opening only when the action succeeds; after a failure they still say
    // closed, so a later click tries again.
    if (m_actions.open()) {
        m_rules.opened();
        if (!m_system.usesSessions)
            syncHighlight();
        return;
    }
    log(u"the panel didn't open"_s);
    if (m_system.usesSessions)
        m_system.cancelSession();
}

void MenuBarItemClicks::closePanel()
{
    if (!m_rules.isOpen)
        return;
    m_actions.close();
    // The owner may have reported the close from inside `close`; then it is done.
    closeWithButtons();
}

void MenuBarItemClicks::panelDidOpen()
{
    m_rules.opened();
    if (!m_system.usesSessions)
        syncHighlight();
}

void MenuBarItemClicks::panelDidClose()
{
    closeWithButtons();
}

void MenuBarItemClicks::closeWithButtons()
{
    const bool down = m_system.mouseIsDown();
    const double now = m_system.now();
    // One close can be reported twice, by the owner and by closePanel. The second report ends
    // here, so the stamp of the first stays. The check follows the two readings, so it also sees a
    // close reported while they were taken.
    if (!m_rules.isOpen)
        return;
    m_rules.closed(down ? MenuBarClickRules::Buttons::down : MenuBarClickRules::Buttons::up, now);
    if (m_system.usesSessions)
        m_system.cancelSession();
    else
        syncHighlight();
}

void MenuBarItemClicks::sessionBegan()
{
    const bool open = m_rules.isOpen;
    const bool shouldOpen = m_rules.stepForSessionBegin(m_system.now()) == MenuBarClickRules::Step::open;
    if (m_log)
        log(u"session began, open "_s + yesNo(open) + u", just closed "_s + yesNo(m_rules.closedByRecentClick(m_system.now())));
    if (shouldOpen) {
        openPanel();
        return;
    }
    // Reached with the panel open, or just after a close with the button down. In the second case
    // closePanel returns at once and only the session is cancelled: closed at 5.0, a session at
    // 5.2 opens nothing.
    m_system.cancelSession();
    closePanel();
}

void MenuBarItemClicks::sessionEnded()
{
    // Both are read once before the log, so the line shows the same values the decision uses.
    const bool inPanel = m_actions.pointerIsInPanel();
    const bool down = m_system.mouseIsDown();
    if (m_log)
        log(u"session ended, open "_s + yesNo(m_rules.isOpen) + u", in panel "_s + yesNo(inPanel) + u", mouse down "_s + yesNo(down));
    if (m_rules.stepForSessionEnd(inPanel, down) == MenuBarClickRules::Step::close)
        closePanel();
}

void MenuBarItemClicks::syncHighlight()
{
    m_system.highlight(m_rules.isOpen);
    // Once more after the events of this turn, which may have drawn the button anew.
    QMetaObject::invokeMethod(
        this, [self = QPointer(this)] {
            // The state is read when the queued call runs, so a panel that closed in the meantime
            // is not drawn as open.
            if (self)
                self->m_system.highlight(self->m_rules.isOpen);
        },
        Qt::QueuedConnection);
}

void MenuBarItemClicks::log(const QString &line) const
{
    if (m_log)
        m_log(line);
}

} // namespace kit
