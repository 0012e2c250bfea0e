#include "platform/x11/X11WindowProperties.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <xcb/xproto.h>

using namespace Qt::StringLiterals;
using platform::X11Property;

namespace {

constexpr platform::X11WindowAtoms atoms{.utf8String = 301, .typeNormal = 302, .typeDesktop = 303, .stateHidden = 304,
                                         .stateSkipTaskbar = 305};

std::optional<X11Property> utf8(const QByteArray &value)
{
    return X11Property{atoms.utf8String, 8, value};
}

// The desktop entry a client names itself by: GTK's id first, then KDE's file name without its
// extension; a hint that leaves no name names none, and the next one is read.
struct HintCase {
    const char *name;
    std::optional<X11Property> gtkID, kdeFile;
    std::optional<QString> desktopEntryID;
};

class X11WindowPropertiesHints : public ::testing::TestWithParam<HintCase> {};

TEST_P(X11WindowPropertiesHints, NameTheDesktopEntry)
{
    const HintCase &c = GetParam();
    const platform::X11WindowFacts facts =
        platform::windowFacts(7, {.gtkID = c.gtkID, .kdeFile = c.kdeFile}, atoms, "workstation");
    EXPECT_EQ(facts.desktopEntryID, c.desktopEntryID);
}

INSTANTIATE_TEST_SUITE_P(
    X11WindowProperties, X11WindowPropertiesHints,
    ::testing::Values(HintCase{"gtkID", utf8("org.example.Editor\0"), std::nullopt, u"org.example.Editor"_s},
                      HintCase{"kdeFileWithoutItsExtension", std::nullopt, utf8("org.kde.kate.desktop"), u"org.kde.kate"_s},
                      HintCase{"gtkBeforeKde", utf8("org.example.Editor"), utf8("org.kde.kate.desktop"),
                               u"org.example.Editor"_s},
                      HintCase{"emptyGtkLeavesKde", utf8(QByteArray("\0", 1)), utf8("org.kde.kate"), u"org.kde.kate"_s},
                      HintCase{"onlyTheExtensionIsNoName", std::nullopt, utf8(".desktop"), std::nullopt},
                      HintCase{"onlyTheExtensionLeavesKde", utf8(".desktop"), utf8("org.kde.kate.desktop"),
                               u"org.kde.kate"_s},
                      HintCase{"wrongFormat", X11Property{atoms.utf8String, 32, "abcd"}, std::nullopt, std::nullopt},
                      HintCase{"stringType", X11Property{XCB_ATOM_STRING, 8, "org.example.Plain"}, std::nullopt,
                               u"org.example.Plain"_s}),
    testenv::caseName);

} // namespace
