#pragma once

#include <QString>
#include <QUrl>

#include <compare>
#include <optional>

namespace kit {

// One published TCP port of a container. `host` is "localhost" for a port bound to every
// address, to the loopback address or to any IPv6 address; otherwise the address as the engine
// wrote it.
struct ContainerPortMapping {
    QString host;
    int port = 0;

    // "localhost:8080".
    QString address() const;
    // https for 443 and 8443, http otherwise, the port always written out; none when the text is
    // no URL.
    std::optional<QUrl> webURL() const;

    // The host the readers write for an address reachable on this computer.
    static QString hostFor(QStringView address);

    friend bool operator==(const ContainerPortMapping &, const ContainerPortMapping &) = default;
    friend auto operator<=>(const ContainerPortMapping &a, const ContainerPortMapping &b)
    {
        if (const auto order = QString::compare(a.host, b.host) <=> 0; order != 0)
            return order;
        return a.port <=> b.port;
    }
};

} // namespace kit
