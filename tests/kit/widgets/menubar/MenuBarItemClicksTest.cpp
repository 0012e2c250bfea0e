#include "kit/widgets/menubar/MenuBarItemClicks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using kit::MenuBarItemClicks;

// A scripted owner and system: the clock and the buttons are set by the test, and every call
// is written down.
struct Script {
    double now = 100;
    bool mouseDown = false;
    bool opens = true;
    bool inPanel = false;
    bool reportCloseInside = false;
    QStringList calls;
    QStringList log;
    std::unique_ptr<MenuBarItemClicks> clicks;

    explicit Script(bool usesSessions = false)
    {
        clicks = std::make_unique<MenuBarItemClicks>(
            MenuBarItemClicks::Actions{
                .open = [this] {
                    calls.append(u"open"_s);
                    return opens;
                },
                .close = [this] {
                    calls.append(u"close"_s);
                    if (reportCloseInside)
                        clicks->panelDidClose();
                },
                .pointerIsInPanel = [this] { return inPanel; },
            },
            MenuBarItemClicks::System{
                .usesSessions = usesSessions,
                .cancelSession = [this] { calls.append(u"cancel"_s); },
                .highlight = [this](bool on) { calls.append(on ? u"highlight on"_s : u"highlight off"_s); },
                .mouseIsDown = [this] { return mouseDown; },
                .now = [this] { return now; },
            });
        clicks->setLog([this](const QString &line) { log.append(line); });
    }
};

} // namespace

TEST(MenuBarItemClicks, APressOnTheItemClosesWithoutReopening)
{
    Script script;
    script.clicks->clickedButton();
    EXPECT_TRUE(script.clicks->isOpen());

    // The press on the item takes the focus from the panel, which the owner reports with the
    // button down; the click that follows on release does nothing.
    script.mouseDown = true;
    script.clicks->panelDidClose();
    script.mouseDown = false;
    script.now = 100.39;
    script.clicks->clickedButton();
    EXPECT_FALSE(script.clicks->isOpen());
    script.now = 100.4;
    script.clicks->clickedButton();
    EXPECT_TRUE(script.clicks->isOpen());
    EXPECT_EQ(script.calls, (QStringList{u"open"_s, u"highlight on"_s, u"highlight off"_s, u"open"_s, u"highlight on"_s}));

    // A click while open closes through the owner; a close reported inside it adds nothing.
    script.calls.clear();
    script.reportCloseInside = true;
    script.clicks->clickedButton();
    EXPECT_FALSE(script.clicks->isOpen());
    EXPECT_EQ(script.calls, (QStringList{u"close"_s, u"highlight off"_s}));
    QCoreApplication::processEvents();
    EXPECT_EQ(script.calls.back(), u"highlight off"_s);
}

TEST(MenuBarItemClicks, APanelThatDoesNotOpenIsLoggedAndStaysClosed)
{
    for (const bool sessions : {false, true}) {
        Script script(sessions);
        script.opens = false;
        script.clicks->clickedButton();
        EXPECT_FALSE(script.clicks->isOpen());
        EXPECT_EQ(script.log, QStringList{u"the panel didn't open"_s});
        EXPECT_EQ(script.calls, sessions ? (QStringList{u"open"_s, u"cancel"_s}) : QStringList{u"open"_s});
    }
}

// The owner opened the panel itself (a shortcut, say): the item counts it open, lights up where
// the system has no sessions of its own, and the next click closes it through the owner.
TEST(MenuBarItemClicks, APanelTheOwnerOpenedIsOpenToo)
{
    for (const bool sessions : {false, true}) {
        Script script(sessions);
        script.clicks->panelDidOpen();
        EXPECT_TRUE(script.clicks->isOpen());
        EXPECT_EQ(script.calls, sessions ? QStringList{} : QStringList{u"highlight on"_s});
        script.calls.clear();
        script.clicks->clickedButton();
        EXPECT_FALSE(script.clicks->isOpen());
        EXPECT_EQ(script.calls.value(0), u"close"_s);
    }
}

TEST(MenuBarItemClicks, TakingNoClicksClosesThroughTheOwnerOnce)
{
    Script script;
    script.clicks->clickedButton();
    script.calls.clear();
    script.clicks->setTakesClicks(false);
    EXPECT_FALSE(script.clicks->isOpen());
    EXPECT_EQ(script.calls, (QStringList{u"close"_s, u"highlight off"_s}));
    script.clicks->setTakesClicks(false);
    script.clicks->clickedButton();
    EXPECT_EQ(script.calls.size(), 2);
    script.clicks->setTakesClicks(true);
    script.clicks->clickedButton();
    EXPECT_TRUE(script.clicks->isOpen());
}

TEST(MenuBarItemClicks, SessionsFollowTheRules)
{
    Script script(true);
    script.clicks->sessionBegan();
    EXPECT_TRUE(script.clicks->isOpen());
    script.inPanel = true;
    script.mouseDown = true;
    script.clicks->sessionEnded();
    EXPECT_TRUE(script.clicks->isOpen());
    script.clicks->panelDidClose();
    script.now = 100.2;
    script.calls.clear();
    script.clicks->sessionBegan();
    EXPECT_FALSE(script.clicks->isOpen());
    EXPECT_EQ(script.calls, QStringList{u"cancel"_s});
    EXPECT_EQ(script.log, (QStringList{u"session began, open false, just closed false"_s,
                                       u"session ended, open true, in panel true, mouse down true"_s,
                                       u"session began, open false, just closed true"_s}));
}
