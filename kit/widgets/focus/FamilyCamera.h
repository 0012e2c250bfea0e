#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/documents/common/SharedFolder.h"
#include "kit/widgets/focus/FamilyCameraUse.h"

#include <QObject>

#include <map>
#include <memory>
#include <set>

namespace kit {

class Clock;
class NotificationCenter;
class Scheduler;
template <typename T>
class SharedDocument;

// This process's keeper of camera claims in the shared document "camera-use": it takes and
// renews this process's claims while held, and publishes which respected claimants hold the
// camera, waking only when the earliest respected claim lapses. The document is opened by the
// first call that needs it; from then on other processes' changes reach `claimants`. A keeper
// that is destroyed leaves its claims to lapse. Main thread only.
class FamilyCamera final : public QObject {
    Q_OBJECT
public:
    static constexpr double renewalInterval = 4.0;
    static constexpr double renewalTolerance = 0.5;
    // How long after a claim lapses the keeper looks again, so the lapse is certainly due.
    static constexpr double expiryDelay = 0.05;

    // Everything given must outlive the keeper.
    FamilyCamera(SharedFolder folder, NotificationCenter &center, const Clock &clock, Scheduler &scheduler,
                 QObject *parent = nullptr);
    ~FamilyCamera() override;

    // The respected claimants that held the camera at the last refresh.
    const std::set<QString> &claimants() const { return m_claimants; }
    const std::set<QString> &respected() const { return m_respected; }
    // Refreshes at once.
    void setRespected(std::set<QString> respected);

    // Takes, or takes once more, this process's claim under `claimant`; renewed while held.
    void hold(const QString &claimant);
    // Gives back one hold; the last one releases the claim.
    void release(const QString &claimant);
    void releaseAll();
    // Writes every held claim again now.
    void renew();
    void refresh();
    // Takes the released claims now in the document as finished.
    void settleReleases();
    // Reads the file again first, so a change not yet announced counts too.
    bool isClaimed();

    // For tests: whether the timers are set.
    bool isRenewing() const { return m_renewal.isActive(); }
    bool isWaitingForExpiry() const { return m_expiry.isActive(); }

Q_SIGNALS:
    void claimantsChanged();

private:
    SharedDocument<FamilyCameraUse> &document();

    SharedFolder m_folder;
    NotificationCenter &m_center;
    const Clock &m_clock;
    Scheduler &m_scheduler;
    std::set<QString> m_claimants;
    std::set<QString> m_respected{QString(FamilyCameraUse::siblingClaimant)};
    std::unique_ptr<SharedDocument<FamilyCameraUse>> m_document;
    std::map<QString, qint64> m_holders;
    FamilyCameraUse::Settled m_settled;
    ScheduledWork m_renewal;
    ScheduledWork m_expiry;
};

} // namespace kit
