/*
 * Grades one snapshot of the wireless link into a reading for display. The state is decided first,
 * and an absent radio, one that is off, or a link without usable signal returns early with no
 * figures. For a connected link the width and generation pass through small number codes, so that
 * the mappings to and from those codes stay in one place each. Nothing is kept between calls.
 */
#include "kit/widgets/monitors/WiFiSignalProbe.h"

#include <array>

namespace kit {

namespace {

// Order matters: a width's number is its position plus one, in both directions.
constexpr std::array wifiChannelWidths{20, 40, 80, 160};

} // namespace

std::optional<int> WiFiSignalProbe::widthMHz(int channelWidth)
{
    if (channelWidth < 1 || channelWidth > int(wifiChannelWidths.size()))
        return std::nullopt;
    return wifiChannelWidths[std::size_t(channelWidth - 1)];
}

int WiFiSignalProbe::channelWidthNumber(int megahertz)
{
    for (std::size_t i = 0; i < wifiChannelWidths.size(); ++i) {
        if (wifiChannelWidths[i] == megahertz)
            return int(i) + 1;
    }
    return 0;
}

std::optional<QString> WiFiSignalProbe::standard(int phyMode, std::optional<WiFiBand> band)
{
    switch (phyMode) {
    case 1:
        return QStringLiteral("802.11a");
    case 2:
        return QStringLiteral("802.11b");
    case 3:
        return QStringLiteral("802.11g");
    case 4:
        return QStringLiteral("Wi-Fi 4");
    case 5:
        return QStringLiteral("Wi-Fi 5");
    case 6:
        // An unknown band compares unequal to `ghz6`, so it yields plain "Wi-Fi 6".
        return band == WiFiBand::ghz6 ? QStringLiteral("Wi-Fi 6E") : QStringLiteral("Wi-Fi 6");
    case 7:
        return QStringLiteral("Wi-Fi 7");
    default:
        return std::nullopt;
    }
}

int WiFiSignalProbe::phyMode(WiFiSource::Modulation modulation, std::optional<WiFiBand> band, std::optional<double> transmitRate)
{
    switch (modulation) {
    case WiFiSource::Modulation::eht:
        return 7;
    case WiFiSource::Modulation::he:
        return 6;
    case WiFiSource::Modulation::vht:
        return 5;
    case WiFiSource::Modulation::ht:
        return 4;
    case WiFiSource::Modulation::legacy:
        break;
    }
    if (band == WiFiBand::ghz5 || band == WiFiBand::ghz6)
        return 1;
    // 802.11b tops out at 11 Mbps; a faster legacy rate at 2.4 GHz is 802.11g.
    if (transmitRate && *transmitRate <= 11)
        return 2;
    // A missing rate ends here too, so an unknown legacy rate at 2.4 GHz counts as 802.11g.
    return 3;
}

WiFiSignalReading WiFiSignalProbe::reading(const WiFiSource::Link &link)
{
    using State = WiFiSignalReading::State;
    if (link.radio == WiFiSource::Radio::absent)
        return {.state = State::none};
    if (link.radio == WiFiSource::Radio::off)
        return {.state = State::off};
    const std::optional<WiFiBand> band = link.frequency ? wifiBandFromFrequency(*link.frequency) : std::nullopt;
    // A signal of 0 dBm or more is taken as no measurement. The frequency must be present, but one
    // outside the known bands still connects, with an empty band.
    if (!link.associated || !link.signal || *link.signal >= 0 || !link.frequency)
        return {.state = State::notConnected};
    WiFiSignalReading reading{.state = State::connected, .rssi = link.signal, .band = band};
    if (link.noise && *link.noise < 0)
        reading.noise = link.noise;
    if (link.transmitRate && *link.transmitRate > 0)
        reading.transmitRate = link.transmitRate;
    // The round trip filters widths: 80 becomes 3 and then 80 again, while 320 or a missing width
    // becomes 0 and then none.
    reading.channelWidth = widthMHz(channelWidthNumber(link.channelWidth.value_or(0)));
    // Uses the rate already filtered above; a raw rate of 0 would pass the 11 Mbps test and be
    // called 802.11b.
    reading.standard = standard(phyMode(link.modulation, band, reading.transmitRate), band);
    return reading;
}

WiFiSignalReading WiFiSignalProbe::read(const WiFiSource &source)
{
    return reading(source.link());
}

} // namespace kit
