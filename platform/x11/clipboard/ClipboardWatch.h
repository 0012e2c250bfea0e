#pragma once

#include "core/capture/PasteboardSnapshot.h"

#include <QByteArray>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace platform {

// Watches the X11 clipboard on a thread of its own and reads each new content as it appears.
// The X server tells it of every new clipboard owner (XFixes); it then asks the owner for the
// targets that matter over its own connection, with a deadline for each answer and for the
// whole read and a cap on every target, so an owner that vanishes, never answers or offers
// 100 MB costs at most the deadline on this thread and nothing on the UI thread. Content that
// changes during a read is read again, a few times at most. Nothing read is ever logged.
class ClipboardWatch {
public:
    struct Timing {
        std::chrono::milliseconds perTarget{1000};
        std::chrono::milliseconds perRead{4000};
    };

    enum class Moment { start, change };
    struct Reading {
        Moment moment = Moment::change;
        // The window owning the clipboard; 0 when no program does.
        quint32 owner = 0;
        // None when nothing is offered or nothing could be read.
        std::optional<vavi::PasteboardSnapshot> content;
    };
    // Called on the watch's thread, once at start and once per new content.
    using Deliver = std::function<void(Reading)>;

    // An empty display name means $DISPLAY. Without a display the watch reads nothing.
    ClipboardWatch(QByteArray displayName, Timing timing, qsizetype maxImageBytes, Deliver deliver);
    ~ClipboardWatch();
    ClipboardWatch(const ClipboardWatch &) = delete;
    ClipboardWatch &operator=(const ClipboardWatch &) = delete;

    // Content owned by this window is the program's own: it is neither read nor delivered.
    void setOwnWindow(quint32 window) { m_ownWindow.store(window); }

private:
    struct Session;
    void run();

    QByteArray m_displayName;
    Timing m_timing;
    qsizetype m_maxImageBytes;
    Deliver m_deliver;
    std::atomic<quint32> m_ownWindow{0};
    int m_stopPipe[2] = {-1, -1};
    std::thread m_thread;
};

} // namespace platform
