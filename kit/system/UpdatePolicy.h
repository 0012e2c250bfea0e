#pragma once

#include <QString>
#include <QStringView>

namespace kit {

// Which update feed items the application accepts, judged from their version texts.
namespace UpdatePolicy {

// True when both texts are versions and the candidate is above the current one.
bool isNewer(QStringView candidate, QStringView current);

// True when the candidate is newer and keeps the current major version: a new major version
// is never installed by an update.
bool allowsUpdate(QStringView current, QStringView candidate);

} // namespace UpdatePolicy

// The one update channel the maker's applications follow.
namespace UpdateChannel {
inline constexpr QLatin1StringView current{"pellmar"};
} // namespace UpdateChannel

} // namespace kit
