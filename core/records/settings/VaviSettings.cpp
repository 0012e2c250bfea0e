#include "core/records/settings/VaviSettings.h"

#include "kit/json/TolerantReader.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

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

const QStringList &VaviSettings::passwordManagerDesktopIDs()
{
    // Here an application is known by its desktop-entry id, so the identifiers above match
    // only where a package happens to use its reverse-DNS name. A Snap's entry id is the
    // snap name and the application name joined by an underscore.
    static const QStringList identifiers{
        u"1password"_s,                   // 1Password: .deb, .rpm and tarball
        u"1password_1password"_s,         // 1Password: Snap
        u"com.onepassword.OnePassword"_s, // 1Password: Flatpak
        u"bitwarden"_s,                   // Bitwarden: .deb and .rpm (the Flatpak is com.bitwarden.desktop)
        u"bitwarden_bitwarden"_s,         // Bitwarden: Snap
        u"org.keepassxc.KeePassXC"_s,     // KeePassXC: Debian, Flatpak and newer Snaps
        u"keepassxc_keepassxc"_s,         // KeePassXC: older Snaps
        u"enpass"_s,                      // Enpass: .deb
        u"nordpass_nordpass"_s,           // NordPass: Snap
        u"proton-pass"_s,                 // Proton Pass: .deb and .rpm
        u"me.proton.Pass"_s,              // Proton Pass: Flatpak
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

void VaviSettings::normalise(VaviSettings &settings)
{
    settings.maxItems = std::max(settings.maxItems, fewestMaxItems);
}

QJsonObject VaviSettings::toJson() const
{
    // Kinds are written in their declaration order (the set's), so equal values write equal
    // bytes.
    return kit::json::Codec<VaviSettings>::write(*this).toObject();
}

VaviSettings VaviSettings::fromJson(const QJsonObject &object)
{
    VaviSettings settings;
    kit::TolerantReader(object).readFields(settings);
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
