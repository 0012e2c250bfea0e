#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

struct _XDisplay;

namespace platform {

// Plays a named system sound as an XKB bell: the desktop's bell handler (or its sound theme)
// picks the sound by name, and a desktop without one rings the plain bell or stays silent.
// The display is opened on the first sound. Main thread only.
class XkbBellSound {
public:
    // An empty display name means $DISPLAY.
    explicit XkbBellSound(QByteArray displayName = {});
    ~XkbBellSound();
    XkbBellSound(const XkbBellSound &) = delete;
    XkbBellSound &operator=(const XkbBellSound &) = delete;

    // Rings the bell named `name`; false when there is no display to ring it on.
    bool play(const QString &name);

private:
    struct CloseDisplay {
        void operator()(_XDisplay *display) const;
    };
    QByteArray m_displayName;
    std::unique_ptr<_XDisplay, CloseDisplay> m_display;
    bool m_tried = false;
};

} // namespace platform
