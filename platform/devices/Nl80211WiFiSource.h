#pragma once

#include "kit/widgets/monitors/WiFiSource.h"

#include <QString>

namespace platform {

// The Wi-Fi link from the kernel's nl80211 interface, through libnl: the first station
// interface, its channel, the access point's signal and transmit rate, and the noise of the
// channel in use. The radio counts as off while rfkill blocks it or the interface is down.
// Each read opens its own socket, bounded by a receive time-out; any thread.
class Nl80211WiFiSource final : public kit::WiFiSource {
public:
    explicit Nl80211WiFiSource(QString sysfs = QStringLiteral("/sys"));

    Link link() const override;

    // Whether the radio of `wiphy`, with interface `name`, is switched off: blocked by rfkill
    // (soft or hard) or the interface not up, as the files under `sysfs` say.
    static bool isSwitchedOff(const QString &sysfs, int wiphy, const QString &name);

private:
    QString m_sysfs;
};

} // namespace platform
