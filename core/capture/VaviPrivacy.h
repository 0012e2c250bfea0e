#pragma once

#include "core/records/VaviItem.h"
#include "core/records/settings/VaviSettings.h"
#include "kit/foundation/Date.h"

#include <QLatin1StringView>
#include <QString>
#include <QStringList>

#include <optional>

// The two rules that decide whether a copy is skipped, and why. The pasteboard rule looks
// only at the pasteboard's types, the application the copy came from, the settings and the
// clock, so it runs before anything is read; the item rule looks at a copy once it has been
// read and recognised. Both are pure functions.
namespace vavi::VaviPrivacy {

// Why a copy was not kept.
enum class SkipCase {
    excludedApp,   // from an excluded application or a password manager
    ownCopy,       // written by this program
    markedPrivate, // the pasteboard carries a private marker type
    paused,        // capture is paused
    kindOff,       // the copy's kind is not among the kept kinds
    tooShort,      // shorter than the shortest length, or only white space
};

// A reason lives only in memory; it is never stored.
struct SkipReason {
    SkipCase kind = SkipCase::ownCopy;
    // The application's identifier for `excludedApp`; empty for every other case.
    QString appID;

    static SkipReason excludedApp(QString appID) { return {SkipCase::excludedApp, std::move(appID)}; }

    friend bool operator==(const SkipReason &, const SkipReason &) = default;
};

// The type this program adds to everything it writes to the pasteboard, so that its own
// writes are told apart from the user's copies.
inline constexpr QLatin1StringView ownType{"app.orlanthe.vavi.own"};

// The pasteboard rule: the reason to skip new pasteboard content, or none when it may be
// read. An unknown application (`appID` absent) is never excluded. Identifiers compare
// whole and case-sensitively.
std::optional<SkipReason> skipReason(const QStringList &types, const std::optional<QString> &appID,
                                     const VaviSettings &settings, kit::Date now);

// The item rule: `kindOff`, `tooShort`, or none when the read copy is kept.
std::optional<SkipReason> skipReason(const VaviItem &item, const VaviSettings &settings);

} // namespace vavi::VaviPrivacy
