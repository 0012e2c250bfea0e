// libFuzzer target for what other X clients write on their windows and this program reads to
// tell which application is in front: _NET_WM_PID, WM_CLIENT_MACHINE, WM_CLASS, the desktop
// entry hints of GTK and KDE, the window type and state lists. The input's parts (split by a
// line "@@") are the seven properties, each a type byte, a format byte and the value's bytes
// (cut to whole values, as the X server sends them); a part whose type byte is 0xff stands for
// a request that failed. Any properties must give facts without a crash or a hang, and the
// facts an application, matched against two installed desktop entries or named by its class.
#include "FuzzInput.h"

#include "platform/desktop/DesktopEntryIndex.h"
#include "platform/x11/X11FrontApps.h"
#include "platform/x11/X11WindowProperties.h"

#include <xcb/xproto.h>

#include <array>

namespace {

constexpr platform::X11WindowAtoms atoms{.utf8String = 301, .typeNormal = 302, .typeDesktop = 303, .stateHidden = 304,
                                     .stateSkipTaskbar = 305};

std::optional<platform::X11Property> property(const QByteArray &part)
{
    if (part.size() < 2 || quint8(part[0]) == 0xff)
        return std::nullopt;
    constexpr std::array<std::uint32_t, 8> types{XCB_ATOM_CARDINAL, XCB_ATOM_STRING, XCB_ATOM_ATOM, XCB_ATOM_WINDOW,
                                                 atoms.utf8String,  XCB_ATOM_INTEGER, 0,            999};
    constexpr std::array<std::uint8_t, 4> formats{8, 32, 16, 0};
    const std::uint8_t format = formats[quint8(part[1]) % formats.size()];
    QByteArray value = part.sliced(2);
    value.truncate(format == 0 ? 0 : value.size() - value.size() % (format / 8));
    return platform::X11Property{types[quint8(part[0]) % types.size()], format, value};
}

// The applications a window is matched against, installed once.
std::shared_ptr<const platform::DesktopEntryIndex> installedEntries()
{
    static const auto index = [] {
        fuzz::place(QStringLiteral("applications/org.gnome.gedit.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Text Editor\nExec=gedit\nStartupWMClass=Gedit\n");
        fuzz::place(QStringLiteral("applications/org.kde.kate.desktop"),
                    "[Desktop Entry]\nType=Application\nName=Kate\nExec=kate\n");
        return std::make_shared<const platform::DesktopEntryIndex>(platform::DesktopEntryIndex::scan(
            {fuzz::scratch() + QStringLiteral("/applications")}, QLocale(QLocale::C)));
    }();
    return index;
}

} // namespace

PELLMAR_FUZZ_TARGET(window_properties)
{
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), 7);
    const platform::X11WindowProperties properties{.pid = property(input[0]),
                                                   .machine = property(input[1]),
                                                   .windowClass = property(input[2]),
                                                   .gtkID = property(input[3]),
                                                   .kdeFile = property(input[4]),
                                                   .type = property(input[5]),
                                                   .state = property(input[6])};
    const platform::X11WindowFacts facts = platform::windowFacts(0x1200007, properties, atoms, "workstation");
    fuzz::require(!facts.pid || *facts.pid > 0);
    fuzz::require(!facts.desktopEntryID || !facts.desktopEntryID->isEmpty());
    fuzz::require(!facts.instanceName || !facts.instanceName->contains(QChar(0)));
    // No display is opened: matching reads only the facts and the entries.
    static const platform::X11FrontApps frontApps(installedEntries, "fuzz:0");
    static_cast<void>(frontApps.appOf(facts.pid.value_or(1), facts));
    return 0;
}
