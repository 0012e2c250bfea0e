#pragma once

#include "kit/foundation/Date.h"
#include "kit/json/Json.h"

#include <QJsonObject>
#include <QString>

#include <map>
#include <optional>
#include <set>

namespace kit {

// The value of the shared document "camera-use": who claims the camera, under which word. A
// process that uses the camera claims it and renews the claim while it does; a claim that is
// not renewed lapses, so a process that dies blocks the camera only briefly. A released claim
// still counts for a short grace, which gives its process time to close the device. No device
// is opened or looked at here. Operations change the value only; they reach the file when run
// inside SharedDocument::update.
struct FamilyCameraUse {
    struct Claim {
        // The claim counts only while this is later than the current instant.
        Date until;
        bool released = false;

        friend bool operator==(const Claim &, const Claim &) = default;
    };

    using Claims = std::map<QString, Claim>;
    using Settled = std::map<QString, Date>;

    static constexpr QLatin1StringView documentName{"camera-use"};
    // The claimant word of the maker's sibling product, respected by default.
    static constexpr QLatin1StringView siblingClaimant{"brisane"};
    static constexpr double claimLifetime = 12.0;
    static constexpr double releaseGrace = 3.0;

    // A claimant has at most one claim; processes claiming under the same word share it.
    Claims claims;

    // Claims (again) for the full lifetime, released or not before, then drops lapsed claims.
    void claim(const QString &claimant, Date now);
    // Marks the claim released, ending it within the grace; then drops lapsed claims. An
    // absent claimant changes nothing at all.
    void release(const QString &claimant, Date now);
    // Drops every claim whose `until` is not later than `now`.
    void prune(Date now);

    // The respected claimants whose claims count at `now`: not lapsed, and not released unless
    // `settled` names a different `until` for them (a settled release counts no more).
    std::set<QString> claimants(const std::set<QString> &respecting, Date now, const Settled &settled) const;
    // The earliest end of a respected claim still counting or in its grace; nothing when none.
    std::optional<Date> nextExpiry(const std::set<QString> &respecting, Date now) const;

    // Every claim needs "until" and "released" of the right type, or the whole value fails;
    // other keys are not kept.
    static json::Result<FamilyCameraUse> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const FamilyCameraUse &, const FamilyCameraUse &) = default;
};

} // namespace kit
