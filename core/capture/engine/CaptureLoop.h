#pragma once

#include "core/capture/DetectedVavi.h"
#include "core/capture/VaviPasteboard.h"
#include "core/capture/VaviPasteboardAccess.h"
#include "core/capture/VaviPrivacy.h"
#include "core/capture/VaviTargetApp.h"
#include "core/capture/engine/OpenWait.h"
#include "kit/foundation/Date.h"
#include "kit/concurrency/Worker.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kit {
class Clock;
}

namespace vavi {

class VaviPasteboard;
struct Calendar;
struct PasteboardSnapshot;
struct VaviSettings;

// The engine's poll: it watches the pasteboard's change count, reads a new copy, applies the
// privacy and capture rules, the pause and the hold, and hands what it takes on to be kept.
// Callers hold it through `VaviEngine::capture()` to pause, hold or tick the poll. It lives on
// the UI thread; only images may be detected on a worker of its own.
//
// It publishes the permission to read other applications' copies, whether a copy waits for it,
// and why the last copy was skipped, each change announced by `willChange` first.
class CaptureLoop : public QObject {
    Q_OBJECT

public:
    // The application in front, read when a copy is seen; none when nothing is in front.
    using FrontApp = std::function<std::optional<VaviTargetApp>()>;
    // The display name of an installed application, by its identifier.
    using AppName = std::function<std::optional<QString>(const QString &appID)>;

    // The pasteboard and the clock are required.
    struct Seams {
        std::shared_ptr<VaviPasteboard> pasteboard;
        FrontApp frontApp;
        AppName appName;
        std::shared_ptr<kit::Clock> clock;
    };
    // What the loop asks of the rest of the engine.
    struct Hooks {
        // Whether the history is open to take a copy; may start an attempt to open it.
        std::function<bool(OpenWait)> ensureOpen;
        // Whether a copy detected in the background may still be kept: the history is open
        // and not being opened.
        std::function<bool()> canKeep;
        // Keeps a copy that passed every rule.
        std::function<void(const DetectedVavi &)> keep;
        // Changes the settings, which hold the pause.
        std::function<void(const std::function<void(VaviSettings &)> &)> changeSettings;
    };

    // `settings` are read at every copy; they must outlive the loop.
    CaptureLoop(Seams seams, Hooks hooks, const VaviSettings &settings, QObject *parent = nullptr);
    // Waits for a detection still running; its result is dropped.
    ~CaptureLoop() override;

    VaviPasteboardAccess access() const { return m_access; }
    bool pending() const { return m_pending; }
    const std::optional<VaviPrivacy::SkipReason> &lastSkip() const { return m_lastSkip; }
    qint64 lastCount() const { return m_lastCount; }

    // While on, nothing is polled or captured; turning it either way forgets what was copied
    // meanwhile.
    bool isHeld() const { return m_isHeld; }
    void setHeld(bool held);
    // Whether copies whose detection takes long are detected on a worker of their own: an image
    // alone, or a text longer than `backgroundTextLength`.
    bool detectsLargeCopiesInBackground() const { return m_detectsLargeCopiesInBackground; }
    void setDetectsLargeCopiesInBackground(bool on) { m_detectsLargeCopiesInBackground = on; }
    // The longest text, in UTF-16 units, detected on the UI thread. Detecting a text and folding
    // it for the search took 115 ms for 0.9 million units of accented text in a Release build
    // (bench_engine_stalls), about 2 ms at this length; a longer text goes to the worker.
    static constexpr qsizetype backgroundTextLength = 16 * 1024;
    // Whether the pasteboard's announcement of a new copy runs the tick at once. The owner of the
    // poll turns it off while the poll is stopped (screen locked, asleep), so nothing is taken
    // then; the tick at the wake takes the last copy.
    void setFollowsAnnouncements(bool follows) { m_followsAnnouncements = follows; }

    // The poll tick.
    void checkPasteboard();
    // Reads the permission to read other applications' copies and publishes it.
    void refreshAccess();
    // Captures what waits on the pasteboard, without looking at the change count.
    void capturePending();
    // Reads the pasteboard and keeps what it holds, or says why not.
    void capture(const std::optional<VaviTargetApp> &front);
    // A copy detected off the UI thread, back on it.
    void finishBackgroundCapture(std::optional<DetectedVavi> clip);

    // True while the settings' pause lies after now.
    bool isPaused() const;
    // Until `end`, or until resumed without one.
    void pause(std::optional<kit::Date> end);
    void pauseFor(double seconds);
    // Until the next midnight of `calendar`, also across a change of daylight-saving time.
    void pauseUntilTomorrow(const Calendar &calendar);
    // Ends the pause; what is on the clipboard now is not captured.
    void resume();

Q_SIGNALS:
    // Sent before any published value changes.
    void willChange();
    void accessChanged();
    void pendingChanged();
    void lastSkipChanged();

private:
    // The engine tells the loop what the other parts did; no caller of the engine may.
    friend class VaviEngine;
    // What is on the pasteboard now is never taken.
    void skipWaiting();
    // The pasteboard's change count after the program's own write, which is not a new copy.
    void skipOwnWrite(qint64 count) { m_lastCount = count; }
    // A copy waiting for permission is not taken any more.
    void dropPending() { setPending(false); }

    kit::Date now() const;
    void setPending(bool pending);
    void setLastSkip(std::optional<VaviPrivacy::SkipReason> skip);
    void setAccess(VaviPasteboardAccess access);
    // Keeps a detected copy unless the rules for copies skip it.
    void keepUnlessSkipped(const DetectedVavi &clip);
    void detectInBackground(const PasteboardSnapshot &snapshot, const std::optional<QString> &appID,
                            const std::optional<QString> &appName, std::optional<double> sensitiveLifetime);

    std::shared_ptr<VaviPasteboard> m_pasteboard;
    FrontApp m_frontApp;
    AppName m_appName;
    std::shared_ptr<kit::Clock> m_clock;
    Hooks m_hooks;
    const VaviSettings &m_settings;

    VaviPasteboardAccess m_access = VaviPasteboardAccess::allowed;
    bool m_pending = false;
    std::optional<VaviPrivacy::SkipReason> m_lastSkip;
    qint64 m_lastCount = 0;
    bool m_isHeld = false;
    bool m_detectsLargeCopiesInBackground = false;
    // Copies handed to the worker whose result has not come back yet.
    int m_detectionsRunning = 0;
    bool m_followsAnnouncements = true;

    // Last, so it is destroyed first: a detection still running ends while the loop is whole.
    kit::Worker m_detectionQueue;
};

} // namespace vavi
