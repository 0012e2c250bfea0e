#include "platform/x11/X11WindowProperties.h"

#include <xcb/xproto.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <limits>

namespace platform {

namespace {

// The bytes of an 8-bit text property of one of these types.
std::optional<QByteArray> bytes8(const std::optional<X11Property> &property, std::initializer_list<std::uint32_t> types)
{
    if (!property || property->format != 8 || std::find(types.begin(), types.end(), property->type) == types.end())
        return std::nullopt;
    return property->value;
}

// The bytes up to the first NUL.
QByteArray upToNul(const QByteArray &bytes)
{
    const qsizetype end = bytes.indexOf('\0');
    return end < 0 ? bytes : bytes.left(end);
}

enum class Encoding { latin1, utf8 };

// A text that ends at its first NUL; none when it is empty.
std::optional<QString> firstText(const QByteArray &bytes, Encoding encoding)
{
    const QByteArray text = upToNul(bytes);
    if (text.isEmpty())
        return std::nullopt;
    return encoding == Encoding::latin1 ? QString::fromLatin1(text) : QString::fromUtf8(text);
}

// Whether a WM_CLIENT_MACHINE names this computer. Clients write the plain host name, some the
// name with its domain; either is this host.
bool isThisHost(const QByteArray &machine, const QByteArray &host)
{
    if (machine.isEmpty() || machine == host || machine == "localhost")
        return true;
    const auto shortName = [](const QByteArray &name) {
        const qsizetype dot = name.indexOf('.');
        return dot < 0 ? name : name.left(dot);
    };
    return shortName(machine) == shortName(host);
}

} // namespace

QList<std::uint32_t> propertyValues32(const std::optional<X11Property> &property, std::uint32_t type)
{
    QList<std::uint32_t> out;
    if (!property || property->type != type || property->format != 32)
        return out;
    const qsizetype length = property->value.size();
    if (length <= 0 || length % 4 != 0)
        return out;
    out.resize(length / 4);
    std::memcpy(out.data(), property->value.constData(), std::size_t(length));
    return out;
}

X11WindowFacts windowFacts(std::uint32_t window, const X11WindowProperties &properties, const X11WindowAtoms &atoms,
                           const QByteArray &host)
{
    X11WindowFacts facts{.window = window};
    // Asked for two values: a property holding more than one number is malformed.
    const QList<std::uint32_t> pids = propertyValues32(properties.pid, XCB_ATOM_CARDINAL);
    const std::optional<QByteArray> machineName = bytes8(properties.machine, {XCB_ATOM_STRING, atoms.utf8String});
    const bool local = !machineName || isThisHost(upToNul(*machineName), host);
    if (pids.size() == 1 && pids.front() > 0 && pids.front() <= std::uint32_t(std::numeric_limits<qint32>::max()) && local)
        facts.pid = qint32(pids.front());

    if (const auto classBytes = bytes8(properties.windowClass, {XCB_ATOM_STRING})) {
        // "instance\0class\0"; a client that leaves out the NULs has given the instance only.
        const qsizetype split = classBytes->indexOf('\0');
        facts.instanceName = firstText(*classBytes, Encoding::latin1);
        if (split >= 0)
            facts.className = firstText(classBytes->mid(split + 1), Encoding::latin1);
    }
    for (const auto *hint : {&properties.gtkID, &properties.kdeFile}) {
        if (facts.desktopEntryID)
            break;
        if (const auto bytes = bytes8(*hint, {atoms.utf8String, XCB_ATOM_STRING})) {
            facts.desktopEntryID = firstText(*bytes, Encoding::utf8);
            // KDE names the file, which may carry its extension. The extension alone names no
            // entry: an empty id would stand for the application instead of its window class.
            if (facts.desktopEntryID && facts.desktopEntryID->endsWith(QLatin1StringView(".desktop")))
                facts.desktopEntryID->chop(8);
            if (facts.desktopEntryID && facts.desktopEntryID->isEmpty())
                facts.desktopEntryID.reset();
        }
    }
    for (const std::uint32_t atom : propertyValues32(properties.type, XCB_ATOM_ATOM)) {
        if (atom == atoms.typeNormal) {
            facts.type = X11WindowFacts::Type::normal;
            break;
        }
        if (atom == atoms.typeDesktop) {
            facts.type = X11WindowFacts::Type::desktop;
            break;
        }
        // The list runs from the most specific type to the most general: the first one known
        // decides, and a list of only unknown types is some other kind of window.
        facts.type = X11WindowFacts::Type::other;
    }
    for (const std::uint32_t atom : propertyValues32(properties.state, XCB_ATOM_ATOM)) {
        facts.hidden = facts.hidden || atom == atoms.stateHidden;
        facts.skipsTaskbar = facts.skipsTaskbar || atom == atoms.stateSkipTaskbar;
    }
    return facts;
}

} // namespace platform
