/*
 * Converts a Wi-Fi band to and from its text, and derives it from a channel band number or a
 * frequency. The conversions by text and number rest on the order of the enumerators, and input
 * that matches no band gives none.
 */
#include "kit/widgets/monitors/WiFiSignalReading.h"

#include <array>

namespace kit {

namespace {

// Indexed by the enumerator's value, so the texts must keep the order of `WiFiBand`.
const std::array<QString, 3> &bandTexts()
{
    static const std::array<QString, 3> texts{QStringLiteral("2.4 GHz"), QStringLiteral("5 GHz"), QStringLiteral("6 GHz")};
    return texts;
}

} // namespace

QString wifiBandText(WiFiBand band)
{
    return bandTexts()[static_cast<std::size_t>(band)];
}

std::optional<WiFiBand> wifiBandFromText(const QString &text)
{
    for (std::size_t i = 0; i < bandTexts().size(); ++i) {
        if (bandTexts()[i] == text)
            return static_cast<WiFiBand>(i);
    }
    return std::nullopt;
}

std::optional<WiFiBand> wifiBandFromChannelBand(int channelBand)
{
    if (channelBand < 1 || channelBand > 3)
        return std::nullopt;
    return static_cast<WiFiBand>(channelBand - 1);
}

std::optional<WiFiBand> wifiBandFromFrequency(int megahertz)
{
    if (megahertz >= 2400 && megahertz <= 2500)
        return WiFiBand::ghz2;
    // 5180 MHz lands here; 2600 lies between the ranges and gets none.
    if (megahertz >= 4900 && megahertz < 5925)
        return WiFiBand::ghz5;
    // 5925 MHz is the first edge of the 6 GHz band.
    if (megahertz >= 5925 && megahertz <= 7125)
        return WiFiBand::ghz6;
    return std::nullopt;
}

} // namespace kit
