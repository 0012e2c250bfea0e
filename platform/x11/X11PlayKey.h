#pragma once

#include "platform/x11/XcbConnection.h"

#include <QByteArray>

#include <optional>

namespace platform {

// The keyboard's play key, pressed and released through XTest as if the user had, for the
// now-playing widgets when no player is there to command: whatever listens for the media keys
// (the desktop, a player) takes it. The connection opens on first use.
class X11PlayKey {
public:
    // XF86AudioPlay.
    static constexpr std::uint32_t playKeysym = 0x1008FF14;

    // An empty display name means $DISPLAY.
    explicit X11PlayKey(QByteArray displayName = {});
    ~X11PlayKey();

    // False without a display, without XTest, or when no key of the map carries the play key.
    bool press();

private:
    QByteArray m_displayName;
    std::optional<XcbConnection> m_connection;
};

} // namespace platform
