#include "core/capture/engine/CaptureLoop.h"

#include "core/analysis/search/Calendar.h"
#include "core/analysis/search/VaviSearch.h"
#include "core/capture/PasteboardSnapshot.h"
#include "core/capture/VaviCaptureRules.h"
#include "core/capture/VaviDetector.h"
#include "core/capture/VaviPasteboard.h"
#include "core/capture/engine/AssignPublished.h"
#include "core/capture/engine/EngineTimes.h"
#include "core/records/settings/VaviSettings.h"
#include "kit/foundation/Clock.h"
#include "kit/system/PasteboardPrivacy.h"
#include "kit/foundation/TextSpaces.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

bool isOwnOrPrivate(const QStringList &types)
{
    return types.contains(VaviPrivacy::ownType) || kit::PasteboardPrivacy::isPrivate(types);
}

} // namespace

CaptureLoop::CaptureLoop(Seams seams, Hooks hooks, const VaviSettings &settings, QObject *parent)
    : QObject(parent),
      m_pasteboard(std::move(seams.pasteboard)),
      m_frontApp(std::move(seams.frontApp)),
      m_appName(std::move(seams.appName)),
      m_clock(std::move(seams.clock)),
      m_hooks(std::move(hooks)),
      m_settings(settings),
      m_detectionQueue(u"app.orlanthe.vavi.detect"_s, kit::Worker::finish)
{
    Q_ASSERT(m_pasteboard && m_clock);
    m_lastCount = m_pasteboard->changeCount();
    // The pasteboard may announce a new copy; the tick then runs at once instead of at the next
    // poll. The poll goes on regardless, so nothing depends on the announcement.
    connect(
        m_pasteboard.get(), &VaviPasteboard::changed, this,
        [this] {
            if (m_followsAnnouncements)
                checkPasteboard();
        },
        Qt::QueuedConnection);
}

CaptureLoop::~CaptureLoop() = default;

kit::Date CaptureLoop::now() const
{
    return m_clock->now();
}

void CaptureLoop::setPending(bool pending)
{
    assignPublished(*this, m_pending, pending, &CaptureLoop::pendingChanged);
}

void CaptureLoop::setLastSkip(std::optional<VaviPrivacy::SkipReason> skip)
{
    assignPublished(*this, m_lastSkip, std::move(skip), &CaptureLoop::lastSkipChanged);
}

void CaptureLoop::setAccess(VaviPasteboardAccess access)
{
    assignPublished(*this, m_access, access, &CaptureLoop::accessChanged);
}

void CaptureLoop::setHeld(bool held)
{
    if (m_isHeld == held)
        return;
    m_isHeld = held;
    // Whatever was copied while the switch was on is never taken.
    skipWaiting();
    setPending(false);
}

void CaptureLoop::skipWaiting()
{
    m_lastCount = m_pasteboard->changeCount();
}

void CaptureLoop::checkPasteboard()
{
    if (m_isHeld)
        return;
    const bool open = m_hooks.ensureOpen(OpenWait::respectRetry);
    const qint64 count = m_pasteboard->changeCount();
    if (!open) {
        // A copy made while the history is closed is never captured later.
        m_lastCount = count;
        setPending(false);
        return;
    }
    if (count == m_lastCount)
        return;
    m_lastCount = count;

    const std::optional<VaviTargetApp> front = m_frontApp ? m_frontApp() : std::nullopt;
    const QStringList types = m_pasteboard->types();
    const std::optional<QString> appID = front ? front->bundleID : std::nullopt;
    if (std::optional<VaviPrivacy::SkipReason> reason = VaviPrivacy::skipReason(types, appID, m_settings, now())) {
        const bool forgetsPending =
            reason->kind == VaviPrivacy::SkipCase::ownCopy || reason->kind == VaviPrivacy::SkipCase::markedPrivate;
        setLastSkip(std::move(reason));
        if (forgetsPending)
            setPending(false);
        return;
    }

    // When the permission has just been granted, the copy waiting is taken by refreshAccess;
    // it is the copy now on the pasteboard, so the tick does not take it a second time.
    const bool wasPending = m_pending;
    refreshAccess();
    switch (m_access) {
    case VaviPasteboardAccess::allowed:
        if (!(wasPending && !m_pending))
            capture(front);
        break;
    case VaviPasteboardAccess::notAsked:
    case VaviPasteboardAccess::ask:
        setPending(true);
        break;
    case VaviPasteboardAccess::denied:
        setPending(false);
        break;
    }
}

void CaptureLoop::refreshAccess()
{
    setAccess(m_pasteboard->access());
    if (m_access == VaviPasteboardAccess::allowed && m_pending)
        capturePending();
}

void CaptureLoop::capturePending()
{
    if (m_isHeld)
        return;
    if (!m_hooks.ensureOpen(OpenWait::force))
        return;
    const std::optional<VaviTargetApp> front = m_frontApp ? m_frontApp() : std::nullopt;
    const QStringList types = m_pasteboard->types();
    m_lastCount = m_pasteboard->changeCount();
    if (types.contains(VaviPrivacy::ownType)) {
        setLastSkip(VaviPrivacy::SkipReason{VaviPrivacy::SkipCase::ownCopy, {}});
        setPending(false);
        return;
    }
    if (kit::PasteboardPrivacy::isPrivate(types)) {
        setLastSkip(VaviPrivacy::SkipReason{VaviPrivacy::SkipCase::markedPrivate, {}});
        setPending(false);
        return;
    }
    capture(front);
    setPending(false);
    refreshAccess();
}

void CaptureLoop::capture(const std::optional<VaviTargetApp> &front)
{
    std::optional<PasteboardSnapshot> snapshot = m_pasteboard->snapshot();
    if (!snapshot)
        return;
    if (isOwnOrPrivate(snapshot->types))
        return;

    const std::optional<QString> frontID = front ? front->bundleID : std::nullopt;
    const std::optional<QString> frontName = front ? front->name : std::nullopt;
    const std::optional<QString> appID = snapshot->sourceID ? snapshot->sourceID : frontID;
    // The pause holds for every copy, also one whose application is unknown: the user asked for
    // nothing to be kept.
    if (isPaused()) {
        setLastSkip(VaviPrivacy::SkipReason{VaviPrivacy::SkipCase::paused, {}});
        return;
    }
    if (appID) {
        if (std::optional<VaviPrivacy::SkipReason> reason = VaviPrivacy::skipReason({}, appID, m_settings, now())) {
            setLastSkip(std::move(reason));
            return;
        }
    }
    std::optional<QString> appName = frontName;
    if (snapshot->sourceID) {
        std::optional<QString> named = m_appName ? m_appName(*snapshot->sourceID) : std::nullopt;
        appName = named ? named : frontName;
    }

    const std::optional<double> sensitiveLifetime =
        m_settings.detectSensitive ? std::optional<double>(m_settings.sensitiveLifetime) : std::nullopt;
    const bool imageOnly = snapshot->image && snapshot->fileURLs.isEmpty()
        && (!snapshot->string || kit::trimmedWhiteSpaceAndNewlines(*snapshot->string).isEmpty());
    const bool longText = snapshot->string && snapshot->string->size() > backgroundTextLength;
    // A copy made while another is on the worker follows it there, so the history takes them
    // in the order they were made.
    if (m_detectsLargeCopiesInBackground && (imageOnly || longText || m_detectionsRunning > 0)) {
        detectInBackground(*snapshot, appID, appName, sensitiveLifetime);
        return;
    }

    std::optional<DetectedVavi> detected = VaviDetector::detect(*snapshot, m_settings.imageLimit, sensitiveLifetime,
                                                                appID, appName, now(), m_clock->newID());
    if (!detected)
        return;
    keepUnlessSkipped(VaviCaptureRules::apply(std::move(*detected), m_settings));
}

void CaptureLoop::detectInBackground(const PasteboardSnapshot &snapshot, const std::optional<QString> &appID,
                                     const std::optional<QString> &appName, std::optional<double> sensitiveLifetime)
{
    // Everything the worker needs is copied here; it touches no state of the loop. One worker
    // takes the copies in turn, so their results come back in the order they were made. The
    // detection is the one the UI thread would run, so what is kept is the same.
    ++m_detectionsRunning;
    m_detectionQueue.post([loop = QPointer<CaptureLoop>(this), snapshot, appID, appName, sensitiveLifetime,
                            imageLimit = m_settings.imageLimit, date = now(), id = m_clock->newID(),
                            settings = m_settings, self = this] {
        std::optional<DetectedVavi> clip;
        if (std::optional<DetectedVavi> detected =
                VaviDetector::detect(snapshot, imageLimit, sensitiveLifetime, appID, appName, date, id)) {
            clip = VaviCaptureRules::apply(std::move(*detected), settings);
            clip->searchEntry = VaviSearch::entry(clip->item);
        }
        QMetaObject::invokeMethod(
            self,
            [loop, clip = std::move(clip)]() mutable {
                if (!loop)
                    return;
                --loop->m_detectionsRunning;
                loop->finishBackgroundCapture(std::move(clip));
            },
            Qt::QueuedConnection);
    });
}

void CaptureLoop::finishBackgroundCapture(std::optional<DetectedVavi> clip)
{
    // What changed while the copy was read wins: a pause, the hold, a closed history. None of
    // these is a reason to report.
    if (!clip || isPaused() || m_isHeld || !m_hooks.canKeep())
        return;
    keepUnlessSkipped(*clip);
}

void CaptureLoop::keepUnlessSkipped(const DetectedVavi &clip)
{
    if (std::optional<VaviPrivacy::SkipReason> reason = VaviPrivacy::skipReason(clip.item, m_settings)) {
        setLastSkip(std::move(reason));
        return;
    }
    setLastSkip(std::nullopt);
    m_hooks.keep(clip);
}

bool CaptureLoop::isPaused() const
{
    return m_settings.isPaused(now());
}

void CaptureLoop::pause(std::optional<kit::Date> end)
{
    // A pause until resumed is an ordinary date far enough away, not a value of its own.
    const kit::Date until = end.value_or(EngineTimes::distantFuture);
    m_hooks.changeSettings([until](VaviSettings &settings) { settings.pausedUntil = until; });
}

void CaptureLoop::pauseFor(double seconds)
{
    pause(now().adding(seconds));
}

void CaptureLoop::pauseUntilTomorrow(const Calendar &calendar)
{
    // Calendar days, not 86,400 seconds: the next midnight also across a clock change.
    std::optional<kit::Date> tomorrow;
    if (const std::optional<kit::Date> today = calendar.startOfDay(now()))
        tomorrow = calendar.addingDays(*today, 1);
    pause(tomorrow);
}

void CaptureLoop::resume()
{
    m_hooks.changeSettings([](VaviSettings &settings) { settings.pausedUntil.reset(); });
    // What was copied during the pause, or since the last poll, is never taken.
    skipWaiting();
}

} // namespace vavi
