#include "kit/widgets/focus/KeepAwakeHold.h"

namespace kit {

KeepAwakeHold::KeepAwakeHold(QString name, SleepInhibitors &inhibitors)
    : m_name(std::move(name)), m_inhibitors(inhibitors)
{
}

bool KeepAwakeHold::hold(std::optional<Mode> mode)
{
    if (!mode) {
        release();
        return true;
    }
    if (mode == m_held)
        return true;
    release();
    if (m_pretends) {
        m_held = mode;
        return true;
    }
    m_inhibition = m_inhibitors.inhibit(*mode, m_name);
    if (!m_inhibition)
        return false;
    m_held = mode;
    return true;
}

void KeepAwakeHold::release()
{
    m_inhibition.reset();
    m_held.reset();
}

void KeepAwakeHold::setPretends(bool pretends)
{
    const bool changed = pretends != m_pretends;
    m_pretends = pretends;
    if (!changed || !m_held)
        return;
    const Mode mode = *m_held;
    release();
    static_cast<void>(hold(mode));
}

} // namespace kit
