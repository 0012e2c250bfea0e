/*
 * Netlink messages are built by hand, byte for byte, and given to the nl80211 decoder, so the
 * tests need no wireless hardware. The small builders nest: number makes a value, attribute puts a
 * header before it, nested marks a container, and stationAnswer combines them into a whole reply.
 * The decoder is tried on good messages first, then on cut and false ones. The remaining tests
 * read the radio switch from a made-up sysfs tree and query the real machine once.
 */
#include "platform/devices/Nl80211Attributes.h"
#include "platform/devices/Nl80211WiFiSource.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <linux/nl80211.h>

#include <cstring>

using namespace Qt::StringLiterals;
namespace attributes = platform::Nl80211Attributes;

namespace {

// One netlink attribute, padded to four bytes as the kernel writes it.
QByteArray attribute(int type, const QByteArray &value)
{
    // The header is two 16-bit fields in host byte order, length first and then type. The length
    // counts the header and the value but not the padding: "wlan0" with its terminator is 6 bytes,
    // so the length says 10 while the attribute takes up 12.
    QByteArray bytes(4, '\0');
    const quint16 length = quint16(4 + value.size());
    const quint16 kind = quint16(type);
    std::memcpy(bytes.data(), &length, 2);
    std::memcpy(bytes.data() + 2, &kind, 2);
    bytes += value;
    // Without the padding the next attribute would start off its four-byte boundary, and a reader
    // stepping by rounded lengths would miss it.
    while (bytes.size() % 4)
        bytes += '\0';
    return bytes;
}

// Copies the value's bytes in host order. The width comes from T, so callers cast to the exact
// type that the attribute carries.
template <typename T>
QByteArray number(T value)
{
    return QByteArray(reinterpret_cast<const char *>(&value), sizeof(value));
}

QByteArray nested(int type, const QByteArray &run)
{
    // The top bit of the type is netlink's nested flag. A decoder has to mask it off before it
    // compares the type with an NL80211 constant.
    return attribute(type | 0x8000, run);
}

QByteArray stationAnswer(qint8 signal, const QByteArray &rate)
{
    // Two levels deep: the bitrate container sits beside the signal inside the station info, as
    // the kernel sends it.
    return nested(NL80211_ATTR_STA_INFO, attribute(NL80211_STA_INFO_SIGNAL, number(signal)) + nested(NL80211_STA_INFO_TX_BITRATE, rate));
}

} // namespace

TEST(Nl80211Attributes, DecodesInterfacesStationsAndSurveys)
{
    // The name carries its terminating zero inside the value, and the decoder must drop it for the
    // comparison with "wlan0" to hold.
    const QByteArray interface = attribute(NL80211_ATTR_IFINDEX, number(quint32(3))) + attribute(NL80211_ATTR_IFNAME, "wlan0\0"_ba)
                                 + attribute(NL80211_ATTR_IFTYPE, number(quint32(NL80211_IFTYPE_STATION)))
                                 + attribute(NL80211_ATTR_WIPHY, number(quint32(0)))
                                 + attribute(NL80211_ATTR_WIPHY_FREQ, number(quint32(5955)))
                                 + attribute(NL80211_ATTR_CHANNEL_WIDTH, number(quint32(NL80211_CHAN_WIDTH_160)));
    const std::optional<attributes::Interface> found = attributes::interface(interface);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->index, 3);
    EXPECT_EQ(found->name, u"wlan0"_s);
    EXPECT_TRUE(found->isStation);
    EXPECT_EQ(found->frequency, 5955);
    // The message holds the enum constant NL80211_CHAN_WIDTH_160, while the decoded field is the
    // width in MHz.
    EXPECT_EQ(found->channelWidth, 160);

    using Modulation = kit::WiFiSource::Modulation;
    // Bitrates come in units of 100 kbit/s, so 8667 reads as 866.7 Mbit/s. The modulation follows
    // from which MCS attribute is beside the rate, and a rate with none is legacy. Both the 16-bit
    // and the 32-bit rate attributes occur, so the decoder has to accept either.
    const std::tuple<QByteArray, double, Modulation> rates[] = {
        {attribute(NL80211_RATE_INFO_BITRATE32, number(quint32(12010))) + attribute(NL80211_RATE_INFO_HE_MCS, number(quint8(11))), 1201,
         Modulation::he},
        {attribute(NL80211_RATE_INFO_BITRATE, number(quint16(8667))) + attribute(NL80211_RATE_INFO_VHT_MCS, number(quint8(9))), 866.7,
         Modulation::vht},
        {attribute(NL80211_RATE_INFO_BITRATE32, number(quint32(28820))) + attribute(NL80211_RATE_INFO_EHT_MCS, number(quint8(13))), 2882,
         Modulation::eht},
        {attribute(NL80211_RATE_INFO_BITRATE, number(quint16(1440))) + attribute(NL80211_RATE_INFO_MCS, number(quint8(15))), 144,
         Modulation::ht},
        {attribute(NL80211_RATE_INFO_BITRATE, number(quint16(110))), 11, Modulation::legacy},
    };
    for (const auto &[rate, megabits, modulation] : rates) {
        // The signal is one signed byte; read as unsigned, -61 would come out as 195.
        const std::optional<attributes::Station> station = attributes::station(stationAnswer(-61, rate));
        ASSERT_TRUE(station.has_value());
        EXPECT_EQ(station->signal, -61);
        EXPECT_DOUBLE_EQ(*station->transmitRate, megabits);
        EXPECT_EQ(station->modulation, modulation);
    }

    // The in-use mark is a flag: an attribute with no value, whose presence alone counts. It picks
    // the surveyed channel whose noise applies to the current link.
    const QByteArray inUse = nested(NL80211_ATTR_SURVEY_INFO, attribute(NL80211_SURVEY_INFO_FREQUENCY, number(quint32(5955)))
                                                                  + attribute(NL80211_SURVEY_INFO_NOISE, number(qint8(-95)))
                                                                  + attribute(NL80211_SURVEY_INFO_IN_USE, {}));
    EXPECT_EQ(attributes::noiseInUse(inUse), -95);
    // Noise without the in-use mark belongs to some other channel, so it must not be reported.
    const QByteArray other = nested(NL80211_ATTR_SURVEY_INFO, attribute(NL80211_SURVEY_INFO_NOISE, number(qint8(-90))));
    EXPECT_EQ(attributes::noiseInUse(other), std::nullopt);
}

TEST(Nl80211Attributes, TruncatedAndLyingMessagesEndTheRun)
{
    // The loop has no expectations on the results; it shows that every shorter length, from 0 up,
    // can be decoded without a crash, and a memory checker would also notice a read past the end.
    const QByteArray answer = stationAnswer(-50, attribute(NL80211_RATE_INFO_BITRATE, number(quint16(540))));
    // Every cut of a good answer, and a length that claims more than is there.
    for (qsizetype size = 0; size < answer.size(); ++size)
        (void)attributes::station(answer.first(size));
    // The attribute is really 8 bytes long but claims 0xfff0, so the parser has to check the
    // length against what is left before it takes the value.
    QByteArray lying = attribute(NL80211_ATTR_IFINDEX, number(quint32(3)));
    const quint16 huge = 0xfff0;
    std::memcpy(lying.data(), &huge, 2);
    EXPECT_TRUE(attributes::parse(lying).empty());
    EXPECT_FALSE(attributes::interface(lying).has_value());
    // A value too short for its type counts as missing.
    EXPECT_FALSE(attributes::interface(attribute(NL80211_ATTR_IFINDEX, "\x01"_ba)).has_value());
    // Three bytes cannot hold even the four-byte header.
    EXPECT_TRUE(attributes::parse(QByteArray(3, '\x08')).empty());
}

TEST(Nl80211Attributes, ARadioIsOffWhenBlockedOrDown)
{
    // The lowest bit of the interface flags means up: 0x1003 has it and 0x1002 does not. The
    // rfkill folder is numbered apart from the radio, here rfkill1 under phy0, so its number can't
    // be derived from the phy index.
    const QString sysfs = testenv::freshFolder(u"sysfs"_s);
    ASSERT_TRUE(testenv::writeFile(sysfs + u"/class/net/wlan0/flags"_s, "0x1003\n"));
    ASSERT_TRUE(testenv::writeFile(sysfs + u"/class/ieee80211/phy0/rfkill1/soft"_s, "0\n"));
    ASSERT_TRUE(testenv::writeFile(sysfs + u"/class/ieee80211/phy0/rfkill1/hard"_s, "0\n"));
    EXPECT_FALSE(platform::Nl80211WiFiSource::isSwitchedOff(sysfs, 0, u"wlan0"_s));
    ASSERT_TRUE(testenv::writeFile(sysfs + u"/class/ieee80211/phy0/rfkill1/soft"_s, "1\n"));
    EXPECT_TRUE(platform::Nl80211WiFiSource::isSwitchedOff(sysfs, 0, u"wlan0"_s));
    // The soft block is lifted again before the flags change, so that the last expectation rests
    // on the interface being down and nothing else.
    ASSERT_TRUE(testenv::writeFile(sysfs + u"/class/ieee80211/phy0/rfkill1/soft"_s, "0\n"));
    ASSERT_TRUE(testenv::writeFile(sysfs + u"/class/net/wlan0/flags"_s, "0x1002\n"));
    EXPECT_TRUE(platform::Nl80211WiFiSource::isSwitchedOff(sysfs, 0, u"wlan0"_s));
}

TEST(Nl80211WiFiSource, ReadsWhateverTheMachineHas)
{
    // Most test machines have no Wi-Fi: the read must answer, not hang or fail.
    const kit::WiFiSource::Link link = platform::Nl80211WiFiSource().link();
    if (link.radio == kit::WiFiSource::Radio::absent) {
        EXPECT_FALSE(link.associated);
    }
}
