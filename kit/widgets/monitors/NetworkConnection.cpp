/*
 * Builds connection values, picks their title and symbol, and chooses one medium for a path that
 * may have several. Title and symbol both come from lookOf(), so the two cannot disagree about
 * which case applies.
 */
#include "kit/widgets/monitors/NetworkConnection.h"

#include <array>

namespace kit {

namespace {

constexpr std::array mediumPreference{NetworkConnection::Medium::wifi, NetworkConnection::Medium::wired,
                                     NetworkConnection::Medium::cellular};

} // namespace

NetworkConnection NetworkConnection::make(bool isOnline, Medium medium, bool isExpensive, bool isConstrained)
{
    // Dropping the medium when offline also keeps isPersonalHotspot() false there, since that
    // needs Wi-Fi. The expensive and constrained flags stay as given.
    return {.isOnline = isOnline, .medium = isOnline ? medium : Medium::none, .isExpensive = isExpensive, .isConstrained = isConstrained};
}

namespace {

struct ConnectionLook {
    const char *title;
    const char *symbol;
};

// Offline first, then a hotspot, then by medium.
ConnectionLook lookOf(const NetworkConnection &connection)
{
    if (!connection.isOnline)
        return {"Offline", "wifi.slash"};
    // Has to precede the switch: a hotspot's medium is wifi, so it would otherwise be titled
    // "Wi-Fi".
    if (connection.isPersonalHotspot())
        return {"Personal Hotspot", "personalhotspot"};
    switch (connection.medium) {
    case NetworkConnection::Medium::wifi:
        return {"Wi-Fi", "wifi"};
    case NetworkConnection::Medium::wired:
        return {"Ethernet", "cable.connector.horizontal"};
    case NetworkConnection::Medium::cellular:
        return {"Cellular", "antenna.radiowaves.left.and.right"};
    case NetworkConnection::Medium::none:
    case NetworkConnection::Medium::other:
        break;
    }
    return {"Online", "network"};
}

} // namespace

QString NetworkConnection::title() const
{
    return QString::fromLatin1(lookOf(*this).title);
}

QString NetworkConnection::symbolName() const
{
    return QString::fromLatin1(lookOf(*this).symbol);
}

NetworkConnection::Medium NetworkConnection::preferred(const std::function<bool(Medium)> &uses, const QList<Medium> &available)
{
    // What the path uses is tried for each preferred medium before availability counts, so a path
    // using wired gives wired even when Wi-Fi is available.
    for (const Medium medium : mediumPreference) {
        if (uses(medium))
            return medium;
    }
    // The preference sets the order here, not the list: cellular and wired available gives wired.
    for (const Medium medium : mediumPreference) {
        if (available.contains(medium))
            return medium;
    }
    return Medium::other;
}

} // namespace kit
