#pragma once

#include "kit/widgets/monitors/WiFiSource.h"

#include <QByteArrayView>
#include <QString>

#include <map>
#include <optional>

namespace platform {

// Reads the attributes of nl80211's answers: a run of netlink attributes (length, type, value,
// padded to four bytes), some holding runs of their own. Every length is checked against what
// is left, so a truncated or lying message gives fewer attributes, never a read past its end.
namespace Nl80211Attributes {

// The attributes of a run by type; for a type seen twice, the first.
std::map<int, QByteArrayView> parse(QByteArrayView run);

std::optional<quint32> u32(const std::map<int, QByteArrayView> &attributes, int type);
std::optional<int> s8(const std::map<int, QByteArrayView> &attributes, int type);

// One wireless interface, from an answer to "get interface".
struct Interface {
    int index = 0;
    QString name;
    bool isStation = false;
    int wiphy = -1;
    std::optional<int> frequency;
    // Megahertz of the channel's width, when nl80211 names one of the widths a reading shows.
    std::optional<int> channelWidth;
};
std::optional<Interface> interface(QByteArrayView run);

// The link to the access point, from an answer to "get station".
struct Station {
    std::optional<int> signal;
    std::optional<double> transmitRate;
    kit::WiFiSource::Modulation modulation = kit::WiFiSource::Modulation::legacy;
};
std::optional<Station> station(QByteArrayView run);

// The noise of a survey entry when it is the channel in use, from an answer to "get survey".
std::optional<int> noiseInUse(QByteArrayView run);

} // namespace Nl80211Attributes

} // namespace platform
