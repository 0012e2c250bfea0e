/*
 * Turns the raw bytes of one nl80211 answer into small structs whose gaps stay empty. parse()
 * splits a run into views keyed by attribute type; interface(), station() and noiseInUse() look up
 * what they need there and call parse() again on a value that is itself a run. The views point
 * into the caller's bytes, which must outlive the map, while the structs hold copies.
 */
#include "platform/devices/Nl80211Attributes.h"

#include <linux/nl80211.h>

#include <cstring>

namespace platform {

namespace {

constexpr qsizetype attributeHeader = 4;
// The type's top bits mark nesting and byte order; the type is the rest.
constexpr quint16 attributeTypeMask = 0x3fff;

// A value shorter than T counts as absent, and of a longer one only the first bytes are read. The
// copy by memcpy is needed because a view promises no alignment for T.
template <typename T>
std::optional<T> fixed(const std::map<int, QByteArrayView> &attributes, int type)
{
    const auto found = attributes.find(type);
    if (found == attributes.end() || found->second.size() < qsizetype(sizeof(T)))
        return std::nullopt;
    T value{};
    std::memcpy(&value, found->second.data(), sizeof(T));
    return value;
}

// A channel of two separate 80 MHz halves counts as 160, their sum. Widths without a case here,
// such as 5 or 10 MHz, give none rather than a wrong number.
std::optional<int> widthMegahertz(quint32 width)
{
    switch (width) {
    case NL80211_CHAN_WIDTH_20_NOHT:
    case NL80211_CHAN_WIDTH_20:
        return 20;
    case NL80211_CHAN_WIDTH_40:
        return 40;
    case NL80211_CHAN_WIDTH_80:
        return 80;
    case NL80211_CHAN_WIDTH_80P80:
    case NL80211_CHAN_WIDTH_160:
        return 160;
    default:
        return std::nullopt;
    }
}

} // namespace

std::map<int, QByteArrayView> Nl80211Attributes::parse(QByteArrayView run)
{
    std::map<int, QByteArrayView> attributes;
    qsizetype offset = 0;
    while (run.size() - offset >= attributeHeader) {
        quint16 length = 0;
        quint16 type = 0;
        std::memcpy(&length, run.data() + offset, 2);
        std::memcpy(&type, run.data() + offset + 2, 2);
        // The length counts its own header. Below four it would give a value of negative size, and
        // zero would keep the loop in place for ever; the attributes read before it are kept.
        if (length < attributeHeader || length > run.size() - offset)
            break;
        attributes.try_emplace(type & attributeTypeMask, run.sliced(offset + attributeHeader, length - attributeHeader));
        // Rounds up to the next multiple of four: a length of 5 moves on by 8, a length of 8 by 8.
        // If the last attribute lacks its padding, the offset passes the end, and the signed
        // subtraction in the loop's condition then ends it.
        offset += (qsizetype(length) + 3) & ~qsizetype(3);
    }
    return attributes;
}

std::optional<quint32> Nl80211Attributes::u32(const std::map<int, QByteArrayView> &attributes, int type)
{
    return fixed<quint32>(attributes, type);
}

// Signed, because levels in dBm are negative: the byte 0xC4 reads as -60, not 196.
std::optional<int> Nl80211Attributes::s8(const std::map<int, QByteArrayView> &attributes, int type)
{
    const std::optional<qint8> value = fixed<qint8>(attributes, type);
    return value ? std::optional<int>(*value) : std::nullopt;
}

std::optional<Nl80211Attributes::Interface> Nl80211Attributes::interface(QByteArrayView run)
{
    const auto attributes = parse(run);
    const std::optional<quint32> index = u32(attributes, NL80211_ATTR_IFINDEX);
    if (!index)
        return std::nullopt;
    Interface found{.index = int(*index)};
    // The name normally ends in a NUL inside its value; the search for it stops at the value's
    // size, so a name without one is still read within bounds.
    if (const auto name = attributes.find(NL80211_ATTR_IFNAME); name != attributes.end())
        found.name = QString::fromUtf8(name->second.data(), qsizetype(qstrnlen(name->second.data(), uint(name->second.size()))));
    // An absent type compares unequal, so such an interface is not taken for a station.
    found.isStation = u32(attributes, NL80211_ATTR_IFTYPE) == quint32(NL80211_IFTYPE_STATION);
    found.wiphy = int(u32(attributes, NL80211_ATTR_WIPHY).value_or(quint32(-1)));
    if (const std::optional<quint32> frequency = u32(attributes, NL80211_ATTR_WIPHY_FREQ))
        found.frequency = int(*frequency);
    if (const std::optional<quint32> width = u32(attributes, NL80211_ATTR_CHANNEL_WIDTH))
        found.channelWidth = widthMegahertz(*width);
    return found;
}

std::optional<Nl80211Attributes::Station> Nl80211Attributes::station(QByteArrayView run)
{
    const auto attributes = parse(run);
    const auto info = attributes.find(NL80211_ATTR_STA_INFO);
    if (info == attributes.end())
        return std::nullopt;
    // Three runs lie inside each other here: the answer, the station's figures and, among those,
    // the transmit rate.
    const auto figures = parse(info->second);
    Station found{.signal = s8(figures, NL80211_STA_INFO_SIGNAL)};
    if (const auto rate = figures.find(NL80211_STA_INFO_TX_BITRATE); rate != figures.end()) {
        const auto rateInfo = parse(rate->second);
        // Hundreds of kilobits per second; the 32-bit figure where the 16-bit one overflows.
        std::optional<quint32> hundreds = u32(rateInfo, NL80211_RATE_INFO_BITRATE32);
        if (!hundreds) {
            if (const std::optional<quint16> narrow = fixed<quint16>(rateInfo, NL80211_RATE_INFO_BITRATE))
                hundreds = *narrow;
        }
        // Tenths of a megabit become megabits: 8667 gives 866.7.
        if (hundreds)
            found.transmitRate = *hundreds / 10.0;
        using Modulation = kit::WiFiSource::Modulation;
        // Only the presence of an index matters, not its value. The newest generation is asked for
        // first, and with none of the four the modulation stays legacy.
        if (rateInfo.contains(NL80211_RATE_INFO_EHT_MCS))
            found.modulation = Modulation::eht;
        else if (rateInfo.contains(NL80211_RATE_INFO_HE_MCS))
            found.modulation = Modulation::he;
        else if (rateInfo.contains(NL80211_RATE_INFO_VHT_MCS))
            found.modulation = Modulation::vht;
        else if (rateInfo.contains(NL80211_RATE_INFO_MCS))
            found.modulation = Modulation::ht;
    }
    return found;
}

std::optional<int> Nl80211Attributes::noiseInUse(QByteArrayView run)
{
    const auto attributes = parse(run);
    const auto survey = attributes.find(NL80211_ATTR_SURVEY_INFO);
    if (survey == attributes.end())
        return std::nullopt;
    const auto figures = parse(survey->second);
    // The mark is a flag without a value, so being there is what counts. An entry in use that
    // carries no noise also gives none.
    if (!figures.contains(NL80211_SURVEY_INFO_IN_USE))
        return std::nullopt;
    return s8(figures, NL80211_SURVEY_INFO_NOISE);
}

} // namespace platform
