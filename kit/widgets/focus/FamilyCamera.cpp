/*
 * Keeps this process's camera claims alive in a shared document and works out which respected
 * claimants hold the camera. Holds are counted per claimant: a hold writes the claim, one
 * repeating timer rewrites the held claims, and the last release marks the claim released. A
 * change of the document leads to a refresh, which filters the claims, sets a timer for the next
 * lapse and signals only when the set differs.
 */
#include "kit/widgets/focus/FamilyCamera.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/documents/common/SharedDocument.h"
#include "kit/foundation/Clock.h"

#include <QPointer>

namespace kit {

FamilyCamera::FamilyCamera(SharedFolder folder, NotificationCenter &center, const Clock &clock, Scheduler &scheduler,
                           QObject *parent)
    : QObject(parent), m_folder(std::move(folder)), m_center(center), m_clock(clock), m_scheduler(scheduler)
{
}

FamilyCamera::~FamilyCamera() = default;

SharedDocument<FamilyCameraUse> &FamilyCamera::document()
{
    if (!m_document) {
        m_document = std::make_unique<SharedDocument<FamilyCameraUse>>(
            m_folder, QString(FamilyCameraUse::documentName), FamilyCameraUse{}, m_center, m_clock);
        // The document goes with the keeper; the pointer only guards a callback run while the
        // keeper is being taken apart.
        const QPointer<FamilyCamera> self(this);
        m_document->setOnChange([self](const FamilyCameraUse &, const FamilyCameraUse &) {
            if (self)
                self->refresh();
        });
    }
    return *m_document;
}

void FamilyCamera::setRespected(std::set<QString> respected)
{
    m_respected = std::move(respected);
    refresh();
}

void FamilyCamera::hold(const QString &claimant)
{
    // A new claimant starts from zero, so its first hold counts 1. The claim is written on
    // repeated holds too, which extends it without waiting for the timer.
    ++m_holders[claimant];
    const Date now = m_clock.now();
    static_cast<void>(document().update([&claimant, now](FamilyCameraUse &use) { use.claim(claimant, now); }));
    if (m_renewal.isActive())
        return;
    m_renewal = m_scheduler.every(
        renewalInterval, this,
        [this] {
            if (!m_holders.empty())
                renew();
        },
        renewalTolerance);
}

void FamilyCamera::release(const QString &claimant)
{
    const auto found = m_holders.find(claimant);
    if (found == m_holders.end() || found->second <= 0)
        return;
    // After two holds the first release leaves a count of 1 and the claim in the document stays as
    // it is.
    if (--found->second > 0)
        return;
    m_holders.erase(found);
    const Date now = m_clock.now();
    static_cast<void>(document().update([&claimant, now](FamilyCameraUse &use) { use.release(claimant, now); }));
    if (m_holders.empty())
        m_renewal.cancel();
}

void FamilyCamera::releaseAll()
{
    // The names are copied first because release() erases from m_holders, which would break a loop
    // running over it.
    std::set<QString> held;
    for (const auto &[claimant, count] : m_holders)
        held.insert(claimant);
    for (const QString &claimant : held) {
        // Setting the count to 1 lets a single release end the claim, even one held three times.
        m_holders[claimant] = 1;
        release(claimant);
    }
}

void FamilyCamera::renew()
{
    if (m_holders.empty())
        return;
    const Date now = m_clock.now();
    const std::map<QString, qint64> held = m_holders;
    static_cast<void>(document().update([&held, now](FamilyCameraUse &use) {
        for (const auto &[claimant, count] : held)
            use.claim(claimant, now);
    }));
}

void FamilyCamera::refresh()
{
    const Date now = m_clock.now();
    const FamilyCameraUse &use = document().value();
    // A settled entry whose end has passed can no longer match a claim that counts, so it is
    // dropped to keep the map small.
    std::erase_if(m_settled, [now](const auto &entry) { return entry.second <= now; });
    std::set<QString> holding = use.claimants(m_respected, now, m_settled);
    const std::optional<Date> expiry = use.nextExpiry(m_respected, now);
    m_expiry.cancel();
    // A claim ending in 2 seconds is looked at again after 2.05. The previous timer is cancelled
    // first, so at most one waits, and none when no respected claim is left.
    if (expiry)
        m_expiry = m_scheduler.after(expiry->secondsSince(now) + expiryDelay, this, [this] { refresh(); });
    if (holding == m_claimants)
        return;
    m_claimants = std::move(holding);
    Q_EMIT claimantsChanged();
}

void FamilyCamera::settleReleases()
{
    for (const auto &[claimant, claim] : document().value().claims) {
        // The end is remembered with the name, so a later release by the same claimant with
        // another end counts again until it is settled too.
        if (claim.released)
            m_settled.insert_or_assign(claimant, claim.until);
    }
    refresh();
}

bool FamilyCamera::isClaimed()
{
    document().reload();
    // Needed even when the file has not changed, since claims also lapse by time alone.
    refresh();
    return !m_claimants.empty();
}

} // namespace kit
