/*
 * Keeps one recorder active at a time and runs the shell's hooks around it.
 */
#include "app/settings/recorder/ShortcutRecorders.h"

#include "app/settings/recorder/ShortcutRecording.h"

namespace app {

void ShortcutRecorders::began(ShortcutRecording &recording)
{
    // stop() comes back through ended(), which clears m_active before the new recorder is stored.
    if (m_active && m_active != &recording)
        m_active->stop();
    m_active = &recording;
    if (m_hooks.onRecordingStart)
        m_hooks.onRecordingStart();
}

void ShortcutRecorders::ended(ShortcutRecording &recording)
{
    if (m_active == &recording)
        m_active = nullptr;
    if (m_hooks.onRecordingEnd)
        m_hooks.onRecordingEnd();
}

} // namespace app
