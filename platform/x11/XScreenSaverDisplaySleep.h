#pragma once

#include "kit/concurrency/ReadableWatch.h"
#include "kit/system/ActivitySource.h"
#include "kit/foundation/ObserverList.h"
#include "platform/x11/XcbConnection.h"

#include <QObject>

#include <memory>

namespace platform {

// Display sleep as the X server tells it: when its screen saver blanks the screens (the step
// before it powers the displays down) and when they come back. The server announces both
// through the MIT-SCREEN-SAVER extension, so nothing is polled. Without an X server or without
// the extension no event ever comes.
class XScreenSaverDisplaySleep final : public QObject, public kit::ActivitySource {
    Q_OBJECT
public:
    // An empty display name means $DISPLAY.
    explicit XScreenSaverDisplaySleep(const QByteArray &displayName = {}, QObject *parent = nullptr);
    ~XScreenSaverDisplaySleep() override;

    // The screen saver says nothing about the lock.
    bool isLocked() const override { return false; }
    [[nodiscard]] Observation observe(Handler handler) override { return m_observers.add(std::move(handler)); }

    bool isListening() const { return m_watch && m_watch->isWatching(); }

private:
    void readEvents();

    XcbConnection m_connection;
    std::uint8_t m_firstEvent = 0;
    std::unique_ptr<kit::ReadableWatch> m_watch;
    kit::ObserverList<Event> m_observers;
};

} // namespace platform
