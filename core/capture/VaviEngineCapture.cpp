// The poll tick, its skip rules, and capturing and keeping a copy.
#include "core/capture/VaviEngine.h"

#include "core/capture/VaviCaptureRules.h"
#include "core/capture/VaviDetector.h"
#include "kit/system/PasteboardPrivacy.h"
#include "kit/foundation/TextSpaces.h"

#include <QPointer>

namespace vavi {

namespace {

bool isOwnOrPrivate(const QStringList &types)
{
    return types.contains(VaviPrivacy::ownType) || kit::PasteboardPrivacy::isPrivate(types);
}

} // namespace

void VaviEngine::checkPasteboard()
{
    if (m_isHeld)
        return;
    const bool open = ensureOpen(OpenWait::respectRetry);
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

void VaviEngine::refreshAccess()
{
    setAccess(m_pasteboard->access());
    if (m_access == VaviPasteboardAccess::allowed && m_pending)
        capturePending();
}

void VaviEngine::capturePending()
{
    if (m_isHeld)
        return;
    if (!ensureOpen(OpenWait::force))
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

void VaviEngine::capture(const std::optional<VaviTargetApp> &front)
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

    const bool imageOnly = snapshot->image && snapshot->fileURLs.isEmpty()
        && (!snapshot->string || kit::trimmedWhiteSpaceAndNewlines(*snapshot->string).isEmpty());
    if (m_detectsImagesInBackground && imageOnly) {
        detectInBackground(*snapshot, appID, appName);
        return;
    }

    const std::optional<double> sensitiveLifetime =
        m_settings.detectSensitive ? std::optional<double>(m_settings.sensitiveLifetime) : std::nullopt;
    std::optional<DetectedVavi> detected = VaviDetector::detect(*snapshot, m_settings.imageLimit, sensitiveLifetime,
                                                                appID, appName, now(), m_clock->newID());
    if (!detected)
        return;
    DetectedVavi clip = VaviCaptureRules::apply(std::move(*detected), m_settings);
    if (std::optional<VaviPrivacy::SkipReason> reason = VaviPrivacy::skipReason(clip.item, m_settings)) {
        setLastSkip(std::move(reason));
        return;
    }
    setLastSkip(std::nullopt);
    keep(clip);
}

void VaviEngine::detectInBackground(const PasteboardSnapshot &snapshot, const std::optional<QString> &appID,
                                    const std::optional<QString> &appName)
{
    // Everything the worker needs is copied here; it touches no engine state. One worker takes
    // the copies in turn, so their results come back in the order they were made.
    m_detectionQueue.async([engine = QPointer<VaviEngine>(this), snapshot, appID, appName,
                            imageLimit = m_settings.imageLimit, date = now(), id = m_clock->newID(),
                            settings = m_settings, self = this] {
        std::optional<DetectedVavi> clip;
        if (std::optional<DetectedVavi> detected =
                VaviDetector::detect(snapshot, imageLimit, std::nullopt, appID, appName, date, id))
            clip = VaviCaptureRules::apply(std::move(*detected), settings);
        QMetaObject::invokeMethod(
            self,
            [engine, clip = std::move(clip)]() mutable {
                if (engine)
                    engine->finishBackgroundCapture(std::move(clip));
            },
            Qt::QueuedConnection);
    });
}

void VaviEngine::finishBackgroundCapture(std::optional<DetectedVavi> clip)
{
    // What changed while the copy was read wins: a pause, the hold, a closed history. None of
    // these is a reason to report.
    if (!clip || isPaused() || m_isHeld || !m_isHistoryOpen || m_opening)
        return;
    if (std::optional<VaviPrivacy::SkipReason> reason = VaviPrivacy::skipReason(clip->item, m_settings)) {
        setLastSkip(std::move(reason));
        return;
    }
    setLastSkip(std::nullopt);
    keep(*clip);
}

void VaviEngine::keep(const DetectedVavi &clip)
{
    const VaviHistory::Added added = m_model.add(clip.item);
    sealImage(added, clip);
    enforceLimits();
    publish();
    requestSave();
}

void VaviEngine::sealImage(const VaviHistory::Added &added, const DetectedVavi &clip)
{
    if (!m_store || !clip.imageData)
        return;
    // A merged entry keeps the files of its first copy. Should those never have been written
    // (the disk was full), this copy writes them now, so the entry does not stay without its
    // picture for good. A write that fails leaves the entry as it is, without a problem text.
    const auto when = added.isNew ? VaviStoreFacade::ImageWrite::always : VaviStoreFacade::ImageWrite::whenMissing;
    m_store->saveImage(*clip.imageData, clip.thumbnail, added.item.id, when, this, {});
}

} // namespace vavi
