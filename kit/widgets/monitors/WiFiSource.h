#pragma once

#include <optional>

namespace kit {

// The system's wireless link layer (nl80211 on Linux): what the first station interface reports
// of its radio and its link to an access point.
class WiFiSource {
public:
    enum class Radio { absent, off, on };
    // The newest modulation the transmit rate used, from which the Wi-Fi generation follows.
    enum class Modulation { legacy, ht, vht, he, eht };

    struct Link {
        Radio radio = Radio::absent;
        // False while the interface is not associated with an access point.
        bool associated = false;
        std::optional<int> signal;
        std::optional<int> noise;
        std::optional<int> frequency;
        // Megabits per second.
        std::optional<double> transmitRate;
        // Megahertz of the channel: 20, 40, 80, 160, or another the reading does not name.
        std::optional<int> channelWidth;
        Modulation modulation = Modulation::legacy;

        bool operator==(const Link &) const = default;
    };

    virtual ~WiFiSource() = default;
    // Reads the link now, on the caller's thread.
    virtual Link link() const = 0;
};

} // namespace kit
