#pragma once

#include "kit/concurrency/ReadableWatch.h"
#include "platform/x11/XcbConnection.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Hears the window manager announce another active window (the root window's
// `_NET_ACTIVE_WINDOW` changes) for as long as it lives. The announcement comes as a property
// event on a connection of its own, so nothing is polled and nothing is read until it comes;
// the handler then asks whoever it likes what is in front. Without an X server, or once the
// server is gone, no announcement ever comes. Main thread only.
class X11ActivationWatch final : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void()>;

    // An empty display name means $DISPLAY.
    explicit X11ActivationWatch(Handler changed, const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~X11ActivationWatch() override;

    bool isListening() const { return m_watch && m_watch->isWatching(); }

private:
    void readEvents();

    Handler m_changed;
    XcbConnection m_connection;
    std::uint32_t m_activeAtom = 0;
    std::unique_ptr<kit::ReadableWatch> m_watch;
};

} // namespace platform
