#pragma once

#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QString>

#include <functional>

namespace kit {

// Whether the machine is online, over what, and whether the path costs money by the byte
// (expensive) or is held back to save data (constrained).
struct NetworkConnection {
    enum class Medium { none, wifi, wired, cellular, other };

    bool isOnline = false;
    Medium medium = Medium::none;
    bool isExpensive = false;
    bool isConstrained = false;

    bool operator==(const NetworkConnection &) const = default;

    // An offline connection has no medium, whatever it was given.
    static NetworkConnection make(bool isOnline, Medium medium, bool isExpensive, bool isConstrained);
    static NetworkConnection offline() { return {}; }

    // A phone sharing its connection: Wi-Fi that costs by the byte.
    bool isPersonalHotspot() const { return medium == Medium::wifi && isExpensive; }
    QString title() const;
    QString symbolName() const;

    // Wi-Fi before wired before cellular: the first the path uses, else the first of those among
    // its available interfaces (in their order), else `other`.
    static Medium preferred(const std::function<bool(Medium)> &uses, const QList<Medium> &available);
};

template <>
struct EnumNames<NetworkConnection::Medium> {
    static constexpr std::array<std::string_view, 5> names{"none", "wifi", "wired", "cellular", "other"};
};

} // namespace kit
