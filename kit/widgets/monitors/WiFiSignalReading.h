#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace kit {

// The band a Wi-Fi channel lies in; its text is also its display text.
enum class WiFiBand { ghz2, ghz5, ghz6 };

QString wifiBandText(WiFiBand band);
std::optional<WiFiBand> wifiBandFromText(const QString &text);
// The system's band numbers: 1 is 2.4 GHz, 2 is 5 GHz, 3 is 6 GHz; any other none.
std::optional<WiFiBand> wifiBandFromChannelBand(int channelBand);
// The band of a centre frequency: 2400–2500, 4900–5925 and 5925–7125 MHz.
std::optional<WiFiBand> wifiBandFromFrequency(int megahertz);

// One read of the Wi-Fi link. Only a connected reading carries figures.
struct WiFiSignalReading {
    enum class State { connected, notConnected, off, none };

    State state = State::none;
    std::optional<int> rssi;
    std::optional<int> noise;
    std::optional<double> transmitRate;
    std::optional<WiFiBand> band;
    std::optional<int> channelWidth;
    std::optional<QString> standard;

    bool operator==(const WiFiSignalReading &) const = default;
};

template <>
struct EnumNames<WiFiBand> {
    static constexpr std::array<std::string_view, 3> names{"ghz2", "ghz5", "ghz6"};
};

template <>
struct EnumNames<WiFiSignalReading::State> {
    static constexpr std::array<std::string_view, 4> names{"connected", "notConnected", "off", "none"};
};

} // namespace kit
