#include "core/records/VaviSettings.h"

#include "kit/foundation/TolerantReader.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// Fewer copies than this would make the history useless, so a smaller stored value is raised.
constexpr qint64 fewestMaxItems = 10;
// What the older short-copies switch meant.
constexpr qint64 shortCopyLength = 3;

} // namespace

const QStringList &VaviSettings::passwordManagers()
{
    static const QStringList identifiers{
        u"com.1password.1password"_s,
        u"com.agilebits.onepassword7"_s,
        u"com.agilebits.onepassword-osx"_s,
        u"com.bitwarden.desktop"_s,
        u"com.dashlane.dashlanephonefinal"_s,
        u"com.dashlane.Dashlane"_s,
        u"com.lastpass.LastPass"_s,
        u"org.keepassxc.keepassxc"_s,
        u"com.keepersecurity.passwordmanager"_s,
        u"in.sinew.Enpass-Desktop"_s,
        u"com.nordsec.nordpass"_s,
        u"me.proton.pass.electron"_s,
        u"com.markmcguill.strongbox.mac"_s,
        u"com.apple.keychainaccess"_s,
        u"com.apple.Passwords"_s,
    };
    return identifiers;
}

std::set<VaviKind> VaviSettings::allKinds()
{
    const auto kinds = kit::allCases<VaviKind>();
    return {kinds.begin(), kinds.end()};
}

bool VaviSettings::isPaused(kit::Date at) const
{
    return pausedUntil && *pausedUntil > at;
}

VaviShortcut VaviSettings::panelShortcut() const
{
    return panel.fallback.value_or(VaviShortcut::panelDefault);
}

void VaviSettings::setPanelShortcut(const VaviShortcut &shortcut)
{
    panel.fallback = shortcut;
}

qint64 VaviSettings::shortestCopyLength() const
{
    if (window.minimumLength > 0)
        return window.minimumLength;
    return ignoresShortCopies ? shortCopyLength : 0;
}

void VaviSettings::setShortestCopyLength(qint64 length)
{
    ignoresShortCopies = false;
    window.minimumLength = std::max<qint64>(length, 0);
}

QJsonObject VaviSettings::toJson() const
{
    // Kinds are written in their declaration order, so equal values write equal bytes.
    const QList<VaviKind> kinds(keptKinds.begin(), keptKinds.end());
    QJsonObject object = kit::json::ObjectWriter()
                             .required(u"retention"_s, retention)
                             .required(u"maxItems"_s, maxItems)
                             .required(u"imageLimit"_s, imageLimit)
                             .required(u"excludedApps"_s, excludedApps)
                             .required(u"skipPasswordManagers"_s, skipPasswordManagers)
                             .required(u"detectSensitive"_s, detectSensitive)
                             .required(u"sensitiveLifetime"_s, sensitiveLifetime)
                             .required(u"hideFromScreenSharing"_s, hideFromScreenSharing)
                             .optional(u"pausedUntil"_s, pausedUntil)
                             .required(u"panel"_s, panel.toJson())
                             .required(u"showsInDock"_s, showsInDock)
                             .required(u"pastesPlainByDefault"_s, pastesPlainByDefault)
                             .required(u"closesAfterPasting"_s, closesAfterPasting)
                             .required(u"remembersFilter"_s, remembersFilter)
                             .required(u"ignoresShortCopies"_s, ignoresShortCopies)
                             .required(u"keptKinds"_s, kinds)
                             .required(u"welcomeFinished"_s, welcomeFinished)
                             .required(u"window"_s, window.toJson())
                             .take();
    object.insert(u"libraryShortcut"_s, VaviShortcut::toJsonOrNull(libraryShortcut));
    return object;
}

VaviSettings VaviSettings::fromJson(const QJsonObject &object)
{
    const kit::TolerantReader in(object);
    VaviSettings settings;
    in.read(u"retention", settings.retention);
    if (in.read(u"maxItems", settings.maxItems))
        settings.maxItems = std::max(settings.maxItems, fewestMaxItems);
    in.read(u"imageLimit", settings.imageLimit);
    in.read(u"excludedApps", settings.excludedApps);
    in.read(u"skipPasswordManagers", settings.skipPasswordManagers);
    in.read(u"detectSensitive", settings.detectSensitive);
    in.read(u"sensitiveLifetime", settings.sensitiveLifetime);
    in.read(u"hideFromScreenSharing", settings.hideFromScreenSharing);
    in.read(u"pausedUntil", settings.pausedUntil);
    if (const std::optional<QJsonObject> panel = in.object(u"panel"))
        settings.panel = VaviPanelSettings::fromJson(*panel);
    in.readNullable(u"libraryShortcut", settings.libraryShortcut);
    in.read(u"showsInDock", settings.showsInDock);
    in.read(u"pastesPlainByDefault", settings.pastesPlainByDefault);
    in.read(u"closesAfterPasting", settings.closesAfterPasting);
    in.read(u"remembersFilter", settings.remembersFilter);
    in.read(u"ignoresShortCopies", settings.ignoresShortCopies);
    // One unknown kind makes the whole list unreadable, so a list written by a newer version
    // keeps every kind rather than silently switching some off.
    if (QList<VaviKind> kinds; in.read(u"keptKinds", kinds))
        settings.keptKinds = std::set<VaviKind>(kinds.begin(), kinds.end());
    in.read(u"welcomeFinished", settings.welcomeFinished);
    if (const std::optional<QJsonObject> window = in.object(u"window"))
        settings.window = VaviWindowSettings::fromJson(*window);
    return settings;
}

kit::json::Result<VaviSettings> VaviSettings::decode(const QByteArray &bytes)
{
    kit::json::Result<QJsonObject> object = kit::json::parseObject(bytes);
    if (!object)
        return std::unexpected(object.error());
    return fromJson(*object);
}

QByteArray VaviSettings::encode() const
{
    return kit::json::compact(toJson());
}

} // namespace vavi
