#include "platform/x11/XkbBellSound.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace platform {

void XkbBellSound::CloseDisplay::operator()(_XDisplay *display) const
{
    XCloseDisplay(display);
}

XkbBellSound::XkbBellSound(QByteArray displayName) : m_displayName(std::move(displayName)) {}

XkbBellSound::~XkbBellSound() = default;

bool XkbBellSound::play(const QString &name)
{
    if (!m_display && !m_tried) {
        // Asked once: without a display at the first sound there is none later either.
        m_tried = true;
        m_display.reset(XOpenDisplay(m_displayName.isEmpty() ? nullptr : m_displayName.constData()));
    }
    if (!m_display)
        return false;
    const QByteArray latin = name.toLatin1();
    const Atom atom = XInternAtom(m_display.get(), latin.constData(), False);
    // Without the XKB extension this rings the core bell.
    XkbBell(m_display.get(), None, 0, atom);
    XFlush(m_display.get());
    return true;
}

} // namespace platform
