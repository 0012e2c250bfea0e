/*
 * Holds the rules for camera claims as a plain value: taking, releasing, dropping lapsed ones, and
 * reading and writing JSON. The caller passes in the current instant, so the outcome depends only
 * on the arguments and the stored claims. Taking and releasing prune the map, while the queries
 * are const and skip lapsed claims themselves.
 */
#include "kit/widgets/focus/FamilyCameraUse.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

void FamilyCameraUse::claim(const QString &claimant, Date now)
{
    // Replaces the whole entry, so a claim in its grace becomes a full one again: taken at 100, it
    // ends at 112 and is not released.
    claims.insert_or_assign(claimant, Claim{.until = now.adding(claimLifetime), .released = false});
    prune(now);
}

void FamilyCameraUse::release(const QString &claimant, Date now)
{
    const auto found = claims.find(claimant);
    if (found == claims.end())
        return;
    // The smaller end wins, so a release never lengthens a claim. One ending at 112 and released
    // at 105 ends at 108; released at 110 it still ends at 112, not 113.
    found->second.until = std::min(now.adding(releaseGrace), found->second.until);
    found->second.released = true;
    prune(now);
}

void FamilyCameraUse::prune(Date now)
{
    // A claim ending exactly now is dropped, in line with the comparisons in claimants() and
    // nextExpiry().
    std::erase_if(claims, [now](const auto &entry) { return entry.second.until <= now; });
}

std::set<QString> FamilyCameraUse::claimants(const std::set<QString> &respecting, Date now,
                                             const Settled &settled) const
{
    std::set<QString> holding;
    for (const auto &[claimant, claim] : claims) {
        if (!respecting.contains(claimant) || claim.until <= now)
            continue;
        if (claim.released) {
            const auto found = settled.find(claimant);
            // Only the very release that was settled is skipped; a claim under the same name with
            // another end still counts.
            if (found != settled.end() && found->second == claim.until)
                continue;
        }
        holding.insert(claimant);
    }
    return holding;
}

std::optional<Date> FamilyCameraUse::nextExpiry(const std::set<QString> &respecting, Date now) const
{
    std::optional<Date> earliest;
    for (const auto &[claimant, claim] : claims) {
        // Released claims are included, because the end of their grace can change the claimants as
        // well.
        if (respecting.contains(claimant) && claim.until > now && (!earliest || claim.until < *earliest))
            earliest = claim.until;
    }
    return earliest;
}

json::Result<FamilyCameraUse> FamilyCameraUse::fromJson(const QJsonObject &object)
{
    const QJsonValue stored = object.value("claims"_L1);
    if (!stored.isObject())
        return std::unexpected(json::Error{.code = stored.isUndefined() ? json::Error::Code::missingKey
                                                                        : json::Error::Code::wrongType,
                                           .path = u"claims"_s,
                                           .detail = u"an object of claims"_s});
    FamilyCameraUse use;
    const QJsonObject claims = stored.toObject();
    for (auto entry = claims.begin(); entry != claims.end(); ++entry) {
        const QJsonObject claim = entry.value().toObject();
        const json::Result<Date> until = json::Codec<Date>::read(claim.value("until"_L1));
        const json::Result<bool> released = json::Codec<bool>::read(claim.value("released"_L1));
        // For an entry that is not an object, toObject() gives an empty one, so the type is
        // checked here along with both reads. One bad claim fails the whole value, and the path
        // names it.
        if (!entry.value().isObject() || !until || !released)
            return std::unexpected(json::Error{.code = json::Error::Code::wrongType,
                                               .path = u"claims."_s + entry.key(),
                                               .detail = u"a claim with \"until\" and \"released\""_s});
        use.claims.emplace(entry.key(), Claim{.until = *until, .released = *released});
    }
    return use;
}

QJsonObject FamilyCameraUse::toJson() const
{
    QJsonObject claimsObject;
    for (const auto &[claimant, claim] : claims)
        claimsObject.insert(claimant, QJsonObject{{"until"_L1, claim.until.toJson()}, {"released"_L1, claim.released}});
    // With no claims the key is still written with an empty object, because fromJson() rejects a
    // value without it.
    return QJsonObject{{"claims"_L1, claimsObject}};
}

} // namespace kit
