/*
 * Tests a copy against the settings and gives the reason of the first test that matches, so the
 * order of the tests decides which reason is reported when several apply. No reason means that the
 * rule lets the copy through.
 */
#include "core/capture/VaviPrivacy.h"

#include "kit/foundation/Graphemes.h"
#include "kit/system/PasteboardPrivacy.h"
#include "kit/foundation/TextSpaces.h"

namespace vavi::VaviPrivacy {

namespace {

// The fixed length of the older short-copies switch (`VaviSettings::ignoresShortCopies`).
constexpr qsizetype olderShortCopyLength = 3;

bool isPasswordManager(const QString &appID)
{
    return VaviSettings::passwordManagers().contains(appID)
        || VaviSettings::passwordManagerDesktopIDs().contains(appID);
}

bool isShorterThanOlderSwitch(const VaviItem &item)
{
    const QString text = item.plainText();
    // Outer white space is trimmed before counting: "  ab " counts 2 and is too short, "abc"
    // counts 3 and passes. Graphemes are counted, so an emoji built from several code units is
    // one.
    return kit::graphemeCount(kit::trimmedWhiteSpaceAndNewlines(text)) < olderShortCopyLength;
}

} // namespace

std::optional<SkipReason> skipReason(const QStringList &types, const std::optional<QString> &appID,
                                     const VaviSettings &settings, kit::Date now)
{
    // The marker tests come first: the program's own write is recognised even while
    // capture is paused, and a private copy stays private whoever wrote it.
    if (types.contains(ownType))
        return SkipReason{SkipCase::ownCopy, {}};
    if (kit::PasteboardPrivacy::isPrivate(types))
        return SkipReason{SkipCase::markedPrivate, {}};
    if (settings.isPaused(now))
        return SkipReason{SkipCase::paused, {}};
    // The tests below dereference `appID`, so this must stay ahead of them.
    if (!appID)
        return std::nullopt;
    if (settings.excludedApps.contains(*appID))
        return SkipReason::excludedApp(*appID);
    // A password manager gives the same reason as an application the user excluded.
    if (settings.skipPasswordManagers && isPasswordManager(*appID))
        return SkipReason::excludedApp(*appID);
    return std::nullopt;
}

std::optional<SkipReason> skipReason(const VaviItem &item, const VaviSettings &settings)
{
    // The kind is tested before the length, so a short copy of a kind that is switched off reports
    // `kindOff`.
    if (!settings.keptKinds.contains(item.kind))
        return SkipReason{SkipCase::kindOff, {}};
    if (settings.ignoresShortCopies && isTextual(item.kind) && isShorterThanOlderSwitch(item))
        return SkipReason{SkipCase::tooShort, {}};
    // This limit applies whether or not the older switch is on.
    if (settings.window.isTooShort(item))
        return SkipReason{SkipCase::tooShort, {}};
    return std::nullopt;
}

} // namespace vavi::VaviPrivacy
