#include "core/records/settings/VaviSettingsStore.h"
#include "tests/app/shell/SessionApplication.h"
#include "tests/platform/x11/X11TestKeys.h"
#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QTest>

#include <string>

using namespace Qt::StringLiterals;
using namespace sessiontest;

// The application itself with the panel opened by a double tap of Control over another
// application: the taps are real key events from the X server, read through its raw input as
// the application reads them, whichever window has the keyboard, the panel's own included.
namespace {

class PanelDoubleTapSession : public ApplicationTest {
protected:
    PasteTarget target;
};

TEST_F(PanelDoubleTapSession, EachDoubleTapOfControlOpensOrClosesThePanel)
{
    {
        // Written out when the store goes, before the application reads it. ⌘ is Control here.
        vavi::VaviSettingsStore store = vavi::VaviSettingsStore::standard();
        vavi::VaviSettings settings = store.load();
        settings.panel.trigger = vavi::VaviPanelTrigger::doubleCommand;
        store.save(settings);
    }
    ASSERT_TRUE(target.start());
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_TRUE(target.activate());

    constexpr int rounds = 5;
    // What each round did, for the failure message: "oc" opened and closed, "o-" opened only,
    // "-" not opened.
    std::string seen;
    int opened = 0;
    int closed = 0;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_TRUE(xdotool(doubleTapSteps(u"ctrl"_s)));
        if (!QTest::qWaitFor([&] { return activePid() == application.processId(); }, 5000)) {
            seen += "- ";
            continue;
        }
        ++opened;
        const std::optional<quint32> panel = activeWindow();
        ASSERT_TRUE(panel);
        // The cards fade in and the field takes the focus; the pause also keeps the taps that
        // open and those that close apart.
        QTest::qWait(600);

        ASSERT_TRUE(xdotool(doubleTapSteps(u"ctrl"_s)));
        const bool gone = QTest::qWaitFor(
            [&] { return !isMapped(*panel) && activeWindow() == target.window(); }, 5000);
        closed += gone ? 1 : 0;
        seen += gone ? "oc " : "o- ";
        QTest::qWait(600);
    }
    EXPECT_EQ(opened, rounds) << seen;
    EXPECT_EQ(closed, rounds) << seen;
}

} // namespace
