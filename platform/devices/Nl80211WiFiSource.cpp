/*
 * Builds a Link from up to three kernel dumps over one generic netlink socket: the interfaces,
 * then the stations of the chosen interface, then its channel survey. For each, dumpOf() sends the
 * request and libnl's callbacks gather the attribute bytes, which Nl80211Attributes decodes.
 * Between the first and second dump, sysfs tells whether the radio is on. A step that finds
 * nothing ends link() early with what is filled in so far.
 */
#include "platform/devices/Nl80211WiFiSource.h"

#include "platform/devices/Nl80211Attributes.h"

#include "kit/process/SmallFile.h"

#include <QDir>

#include <linux/nl80211.h>
#include <netlink/genl/ctrl.h>
#include <netlink/genl/genl.h>
#include <netlink/netlink.h>
#include <sys/socket.h>

#include <memory>
#include <vector>

namespace platform {

namespace {

// How long one answer of the kernel may take before the read gives up.
constexpr int netlinkTimeoutSeconds = 2;
// Answers beyond this many entries of one dump are not read: no machine has that many.
constexpr std::size_t mostDumpEntries = 256;

// These deleters let unique_ptr release libnl's objects on every early return.
struct SocketFree {
    void operator()(nl_sock *socket) const { nl_socket_free(socket); }
};
struct CallbackFree {
    void operator()(nl_cb *callback) const { nl_cb_put(callback); }
};
struct MessageFree {
    void operator()(nl_msg *message) const { nlmsg_free(message); }
};

// Shared by the three callbacks below through their untyped argument; either flag ends the receive
// loop in dumpOf().
struct Dump {
    std::vector<QByteArray> runs;
    bool finished = false;
    bool failed = false;
};

// Copies the attributes, since libnl frees the message once it has been handled. Entries past the
// limit are still received but dropped, so the dump can reach its end and leave the socket ready
// for the next request.
int collectRun(nl_msg *message, void *argument)
{
    auto *dump = static_cast<Dump *>(argument);
    auto *header = static_cast<genlmsghdr *>(nlmsg_data(nlmsg_hdr(message)));
    if (dump->runs.size() < mostDumpEntries)
        dump->runs.emplace_back(reinterpret_cast<const char *>(genlmsg_attrdata(header, 0)), genlmsg_attrlen(header, 0));
    return NL_SKIP;
}

int finishDump(nl_msg *, void *argument)
{
    static_cast<Dump *>(argument)->finished = true;
    return NL_STOP;
}

// Runs when the kernel answers with an error; dumpOf() then discards the runs already gathered.
int failDump(sockaddr_nl *, nlmsgerr *, void *argument)
{
    auto *dump = static_cast<Dump *>(argument);
    dump->failed = true;
    return NL_STOP;
}

// The attribute runs of every answer to one dump request; empty when it fails.
std::vector<QByteArray> dumpOf(nl_sock *socket, int family, quint8 command, int interfaceIndex)
{
    const std::unique_ptr<nl_msg, MessageFree> request(nlmsg_alloc());
    if (!request || !genlmsg_put(request.get(), NL_AUTO_PORT, NL_AUTO_SEQ, family, 0, NLM_F_DUMP, command, 0))
        return {};
    // An index of 0 leaves the attribute out, which asks about all interfaces.
    if (interfaceIndex > 0 && nla_put_u32(request.get(), NL80211_ATTR_IFINDEX, quint32(interfaceIndex)) < 0)
        return {};
    const std::unique_ptr<nl_cb, CallbackFree> callback(nl_cb_alloc(NL_CB_DEFAULT));
    if (!callback || nl_send_auto(socket, request.get()) < 0)
        return {};
    Dump dump;
    nl_cb_set(callback.get(), NL_CB_VALID, NL_CB_CUSTOM, collectRun, &dump);
    nl_cb_set(callback.get(), NL_CB_FINISH, NL_CB_CUSTOM, finishDump, &dump);
    nl_cb_err(callback.get(), NL_CB_CUSTOM, failDump, &dump);
    // A dump can span several reads, so receiving goes on until the end message or an error is
    // seen.
    while (!dump.finished && !dump.failed) {
        // A time-out or a broken answer ends the read with what came so far.
        if (nl_recvmsgs(socket, callback.get()) < 0)
            break;
    }
    return dump.failed ? std::vector<QByteArray>{} : std::move(dump.runs);
}

// An attribute of the wireless device's folder: one short line ("1\n", "0x1003\n").
QByteArray firstLine(const QString &path)
{
    // A file that gives no bytes becomes an empty line, which is neither "1" nor a number, so it
    // never counts as switched off.
    const QByteArray bytes = kit::smallFileBytes(path, 64).value_or(QByteArray());
    const qsizetype end = bytes.indexOf('\n');
    return (end < 0 ? bytes : bytes.first(end)).trimmed();
}

} // namespace

Nl80211WiFiSource::Nl80211WiFiSource(QString sysfs) : m_sysfs(std::move(sysfs)) {}

bool Nl80211WiFiSource::isSwitchedOff(const QString &sysfs, int wiphy, const QString &name)
{
    const QDir phy(sysfs + QStringLiteral("/class/ieee80211/phy") + QString::number(wiphy));
    // For wiphy 0 this finds folders such as phy0/rfkill1; one block of either kind is enough.
    for (const QString &rfkill : phy.entryList({QStringLiteral("rfkill*")}, QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const char *block : {"soft", "hard"}) {
            if (firstLine(phy.filePath(rfkill) + u'/' + QLatin1String(block)) == "1")
                return true;
        }
    }
    bool ok = false;
    // The text is hexadecimal: "0x1003" has the lowest bit set, so the interface is up, while
    // "0x1002" means down. Flags that cannot be read count as not switched off.
    const uint flags = firstLine(sysfs + QStringLiteral("/class/net/") + name + QStringLiteral("/flags")).toUInt(&ok, 16);
    // IFF_UP is the lowest bit.
    return ok && (flags & 1U) == 0;
}

kit::WiFiSource::Link Nl80211WiFiSource::link() const
{
    Link link;
    const std::unique_ptr<nl_sock, SocketFree> socket(nl_socket_alloc());
    if (!socket || genl_connect(socket.get()) < 0)
        return link;
    // Set before the first question, so that looking up the family is bounded too.
    const timeval timeout{.tv_sec = netlinkTimeoutSeconds, .tv_usec = 0};
    ::setsockopt(nl_socket_get_fd(socket.get()), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
    // The kernel hands out the family's number at run time, so it must be looked up by name.
    const int family = genl_ctrl_resolve(socket.get(), "nl80211");
    if (family < 0)
        return link;

    std::optional<Nl80211Attributes::Interface> station;
    for (const QByteArray &run : dumpOf(socket.get(), family, NL80211_CMD_GET_INTERFACE, 0)) {
        const std::optional<Nl80211Attributes::Interface> found = Nl80211Attributes::interface(run);
        if (found && found->isStation) {
            station = found;
            break;
        }
    }
    if (!station)
        return link;
    // Asked before the channel is copied, so a Link whose radio is off carries no frequency or
    // width.
    if (isSwitchedOff(m_sysfs, station->wiphy, station->name)) {
        link.radio = Radio::off;
        return link;
    }
    link.radio = Radio::on;
    link.frequency = station->frequency;
    link.channelWidth = station->channelWidth;
    // For a station interface the peer listed is its access point. An entry without a signal is
    // passed over, and the first with one makes the link associated.
    for (const QByteArray &run : dumpOf(socket.get(), family, NL80211_CMD_GET_STATION, station->index)) {
        const std::optional<Nl80211Attributes::Station> peer = Nl80211Attributes::station(run);
        if (!peer || !peer->signal)
            continue;
        link.associated = true;
        link.signal = peer->signal;
        link.transmitRate = peer->transmitRate;
        link.modulation = peer->modulation;
        break;
    }
    // Without an access point the Link still tells the radio's state and channel, but no noise.
    if (!link.associated)
        return link;
    for (const QByteArray &run : dumpOf(socket.get(), family, NL80211_CMD_GET_SURVEY, station->index)) {
        if (const std::optional<int> noise = Nl80211Attributes::noiseInUse(run)) {
            link.noise = noise;
            break;
        }
    }
    return link;
}

} // namespace platform
