#pragma once

#include "kit/widgets/monitors/WiFiSignalReading.h"
#include "kit/widgets/monitors/WiFiSource.h"

namespace kit {

// Turns one read of the Wi-Fi link layer into a reading: state, signal, noise, rate, band, width
// and generation. Keeps nothing; runs on the caller's thread.
namespace WiFiSignalProbe {

WiFiSignalReading read(const WiFiSource &source);
WiFiSignalReading reading(const WiFiSource::Link &link);

// The system's channel width numbers: 1 is 20 MHz, 2 is 40, 3 is 80, 4 is 160; any other none.
std::optional<int> widthMHz(int channelWidth);
// The number of a width in megahertz, the inverse of `widthMHz`; 0 for a width it does not name.
int channelWidthNumber(int megahertz);
// The generation text of a PHY mode (1 to 7); "Wi-Fi 6E" for mode 6 in the 6 GHz band.
std::optional<QString> standard(int phyMode, std::optional<WiFiBand> band);
// The PHY mode a link's modulation, band and rate show: 7 for EHT, 6 HE, 5 VHT, 4 HT; a legacy
// rate is 802.11a in the 5 GHz band, 802.11b up to 11 Mbps at 2.4 GHz, else 802.11g.
int phyMode(WiFiSource::Modulation modulation, std::optional<WiFiBand> band, std::optional<double> transmitRate);

} // namespace WiFiSignalProbe

} // namespace kit
