#include "kit/widgets/focus/KeepAwakeHold.h"

namespace kit {

KeepAwakeHold::KeepAwakeHold(QString name, SleepInhibitors &inhibitors, QObject *parent)
    : QObject(parent), m_name(std::move(name)), m_inhibitors(inhibitors)
{
}

KeepAwakeHold::~KeepAwakeHold() = default;

void KeepAwakeHold::hold(std::optional<Mode> mode)
{
    if (!mode) {
        release();
        return;
    }
    if (mode == m_held)
        return;
    release();
    m_held = mode;
    ask();
}

void KeepAwakeHold::release()
{
    m_inhibition.reset();
    m_held.reset();
    m_refused = false;
}

void KeepAwakeHold::setPretends(bool pretends)
{
    const bool changed = pretends != m_pretends;
    m_pretends = pretends;
    if (!changed || !m_held)
        return;
    const Mode mode = *m_held;
    release();
    hold(mode);
}

void KeepAwakeHold::ask()
{
    // With an answer under way, the next request waits for it: see `answered`.
    if (m_asked || !m_held || m_pretends)
        return;
    m_asked = m_held;
    m_inhibitors.inhibit(*m_held, m_name, this,
                         [this](std::unique_ptr<SleepInhibitors::Inhibition> granted) { answered(std::move(granted)); });
}

void KeepAwakeHold::answered(std::unique_ptr<SleepInhibitors::Inhibition> granted)
{
    const std::optional<Mode> asked = std::exchange(m_asked, std::nullopt);
    if (m_pretends || !m_held || asked != m_held) {
        // An answer for what is no longer wanted: a grant is given back before the mode now
        // wanted, if any, is asked for.
        granted.reset();
        ask();
        return;
    }
    if (granted)
        m_inhibition = std::move(granted);
    else {
        m_held.reset();
        m_refused = true;
    }
    Q_EMIT changed();
}

} // namespace kit
