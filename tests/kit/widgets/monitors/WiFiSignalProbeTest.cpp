/*
 * Checks how a raw wireless link becomes a reading with a state, band, width and standard, and how
 * its numbers become display text. The links are plain values built here, so no radio is needed;
 * they reach the probe either through a small source object or directly through reading(). The
 * remaining tests pin the lookup tables and the limits between signal grades.
 */
#include "kit/widgets/monitors/WiFiSignalProbe.h"
#include "kit/widgets/monitors/WiFiSignalText.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::WiFiBand;
using kit::WiFiSignalReading;
using kit::WiFiSource;
using Modulation = WiFiSource::Modulation;
using State = WiFiSignalReading::State;

// Builds a connected link with a fixed signal of -60 and noise of -92, which the decoding test
// expects back unchanged. Tests that need another state start from this and alter a field.
WiFiSource::Link associated(int frequency, Modulation modulation, double rate, int width)
{
    return {.radio = WiFiSource::Radio::on,
            .associated = true,
            .signal = -60,
            .noise = -92,
            .frequency = frequency,
            .transmitRate = rate,
            .channelWidth = width,
            .modulation = modulation};
}

// A source answering one link.
class OneLink final : public WiFiSource {
public:
    explicit OneLink(Link link) : m_link(link) {}
    Link link() const override { return m_link; }

private:
    Link m_link;
};

} // namespace

// Runs each link through read() and a source, so the fetch from the source is covered along with
// the decoding.
TEST(WiFiSignalProbe, DecodesTheLink)
{
    struct Case {
        WiFiSource::Link link;
        std::optional<WiFiBand> band;
        std::optional<int> width;
        std::optional<QString> standard;
    };
    // The standard depends on more than the modulation. The same he link is Wi-Fi 6E at 5955 MHz
    // but Wi-Fi 6 at 5180. A legacy link is told apart by band and rate: 11 Mbps at 2437 MHz is
    // 802.11b, 54 there is 802.11g, and 54 at 5240 is 802.11a. Widths of 320 and 5 are left empty,
    // as is the band for 3000 MHz.
    const Case cases[] = {
        {associated(5955, Modulation::he, 1200, 160), WiFiBand::ghz6, 160, u"Wi-Fi 6E"_s},
        {associated(5180, Modulation::he, 1200, 80), WiFiBand::ghz5, 80, u"Wi-Fi 6"_s},
        {associated(5500, Modulation::vht, 866.7, 80), WiFiBand::ghz5, 80, u"Wi-Fi 5"_s},
        {associated(2412, Modulation::ht, 144, 40), WiFiBand::ghz2, 40, u"Wi-Fi 4"_s},
        {associated(6115, Modulation::eht, 2882, 320), WiFiBand::ghz6, std::nullopt, u"Wi-Fi 7"_s},
        {associated(2437, Modulation::legacy, 11, 20), WiFiBand::ghz2, 20, u"802.11b"_s},
        {associated(2437, Modulation::legacy, 54, 20), WiFiBand::ghz2, 20, u"802.11g"_s},
        {associated(5240, Modulation::legacy, 54, 20), WiFiBand::ghz5, 20, u"802.11a"_s},
        {associated(3000, Modulation::legacy, 54, 5), std::nullopt, std::nullopt, u"802.11g"_s},
    };
    for (const Case &c : cases) {
        const WiFiSignalReading reading = kit::WiFiSignalProbe::read(OneLink(c.link));
        EXPECT_EQ(reading.state, State::connected);
        EXPECT_EQ(reading.band, c.band) << *c.link.frequency;
        EXPECT_EQ(reading.channelWidth, c.width) << *c.link.frequency;
        EXPECT_EQ(reading.standard, c.standard) << *c.link.frequency;
        EXPECT_EQ(reading.rssi, -60);
        EXPECT_EQ(reading.noise, -92);
    }
}

TEST(WiFiSignalProbe, StatesWithoutAConnection)
{
    // Each of these links differs from a connected one in a single field, so the state it gets can
    // come only from that field.
    WiFiSource::Link notAssociated = associated(2412, Modulation::ht, 144, 20);
    notAssociated.associated = false;
    WiFiSource::Link noSignal = associated(2412, Modulation::ht, 144, 20);
    noSignal.signal = 0;
    WiFiSource::Link noChannel = associated(2412, Modulation::ht, 144, 20);
    noChannel.frequency.reset();
    // The radio is judged before the rest: the second row claims an association and a signal, yet
    // the answer is off. A signal of 0 or a missing frequency counts as no connection even when
    // the link says it is associated.
    const std::pair<WiFiSource::Link, State> cases[] = {
        {WiFiSource::Link{}, State::none},
        {WiFiSource::Link{.radio = WiFiSource::Radio::off, .associated = true, .signal = -50}, State::off},
        {notAssociated, State::notConnected},
        {noSignal, State::notConnected},
        {noChannel, State::notConnected},
    };
    // The whole reading is compared, so no band, rate or noise may remain beside a state other
    // than connected.
    for (const auto &[link, state] : cases)
        EXPECT_EQ(kit::WiFiSignalProbe::reading(link), WiFiSignalReading{.state = state});

    // Noise at or above 0 and rates at or below 0 are left out.
    WiFiSource::Link odd = associated(2412, Modulation::ht, 0, 20);
    odd.noise = 0;
    const WiFiSignalReading reading = kit::WiFiSignalProbe::reading(odd);
    EXPECT_FALSE(reading.noise.has_value());
    EXPECT_FALSE(reading.transmitRate.has_value());
}

TEST(WiFiSignalProbe, TablesOfTheSystemsNumbers)
{
    using namespace kit::WiFiSignalProbe;
    // The system's numbers are indexes, not megahertz: 1 means 20 and 4 means 160. The values 0
    // and 5 lie just outside and must give nothing.
    EXPECT_EQ(widthMHz(0), std::nullopt);
    EXPECT_EQ(widthMHz(1), 20);
    EXPECT_EQ(widthMHz(4), 160);
    EXPECT_EQ(widthMHz(5), std::nullopt);
    EXPECT_EQ(standard(0, std::nullopt), std::nullopt);
    EXPECT_EQ(standard(8, std::nullopt), std::nullopt);
    EXPECT_EQ(standard(6, WiFiBand::ghz6), u"Wi-Fi 6E"_s);
    EXPECT_EQ(kit::wifiBandFromChannelBand(0), std::nullopt);
    EXPECT_EQ(kit::wifiBandFromChannelBand(3), WiFiBand::ghz6);
    EXPECT_EQ(kit::wifiBandFromChannelBand(4), std::nullopt);
    // Band text must match exactly, including the space, so that what wifiBandText() writes can be
    // read back.
    EXPECT_EQ(kit::wifiBandFromText(u"5 GHz"_s), WiFiBand::ghz5);
    EXPECT_EQ(kit::wifiBandFromText(u"5GHz"_s), std::nullopt);
    EXPECT_EQ(kit::wifiBandText(WiFiBand::ghz2), u"2.4 GHz"_s);
    // These two frequencies lie on either side of the line between the 5 and 6 GHz bands.
    EXPECT_EQ(kit::wifiBandFromFrequency(5925), WiFiBand::ghz6);
    EXPECT_EQ(kit::wifiBandFromFrequency(5920), WiFiBand::ghz5);
}

TEST(WiFiSignalText, GradesAndTexts)
{
    struct Grade {
        int rssi;
        const char16_t *quality;
        int bars;
    };
    // Apart from the outer limits, the values come in pairs around each boundary: -55 is the last
    // Excellent and -56 the first Good. Shifting a limit by 1 dBm breaks a row.
    const Grade grades[] = {{-55, u"Excellent", 4}, {-56, u"Good", 3}, {-65, u"Good", 3},
                            {-66, u"Fair", 2},      {-75, u"Fair", 2}, {-76, u"Weak", 1}};
    for (const Grade &grade : grades) {
        EXPECT_EQ(kit::WiFiSignalText::quality(grade.rssi), QString::fromUtf16(grade.quality)) << grade.rssi;
        EXPECT_EQ(kit::WiFiSignalText::bars(grade.rssi), grade.bars) << grade.rssi;
        EXPECT_EQ(kit::WiFiSignalText::isWeak(grade.rssi), grade.bars == 1) << grade.rssi;
    }
    // A fixed locale keeps the decimal point and number format independent of the machine running
    // the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Below 1000 the rate is rounded to a whole number, 866.7 to 867. From there it is divided by
    // 1000, and a zero decimal is dropped, so 2000 reads 2 Gbps.
    const std::pair<double, QString> rates[] = {{866.7, u"867 Mbps"_s}, {1200, u"1.2 Gbps"_s}, {2000, u"2 Gbps"_s}, {54, u"54 Mbps"_s}};
    for (const auto &[rate, text] : rates)
        EXPECT_EQ(kit::WiFiSignalText::rate(rate, english), text);
    EXPECT_EQ(kit::WiFiSignalText::rssi(-60, english), u"-60 dBm"_s);
    // The ratio is signal minus noise: -60 - (-92) = 32. In the next check it would be -10, which
    // is shown as 0.
    EXPECT_EQ(kit::WiFiSignalText::signalToNoise(-60, -92, english), u"32 dB"_s);
    EXPECT_EQ(kit::WiFiSignalText::signalToNoise(-60, -50, english), u"0 dB"_s);
}
