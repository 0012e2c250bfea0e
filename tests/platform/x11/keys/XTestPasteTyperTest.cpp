#include "platform/x11/keys/XTestPasteTyper.h"

#include "core/capture/VaviPaster.h"
#include "core/models/panel/VaviPanelFocus.h"
#include "kit/concurrency/TimerScheduler.h"
#include "platform/SystemClock.h"
#include "platform/session/ProcessState.h"
#include "platform/x11/WorkspaceActivator.h"
#include "platform/x11/X11FrontApps.h"
#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;
using vavi::PasteOutcome;

namespace {

// Writes the text of a payload to the desktop's clipboard, which is all the paste road needs.
class ClipboardText final : public vavi::VaviPasteboard {
public:
    qint64 changeCount() const override { return m_count; }
    QStringList types() const override { return {}; }
    vavi::VaviPasteboardAccess access() const override { return vavi::VaviPasteboardAccess::allowed; }
    std::optional<vavi::PasteboardSnapshot> snapshot() override { return std::nullopt; }
    qint64 write(const vavi::VaviPayload &payload, const std::optional<QString> &) override
    {
        QGuiApplication::clipboard()->setText(payload.text.value_or(QString()));
        return ++m_count;
    }

private:
    qint64 m_count = 0;
};

// The desktop as the window manager tells it, with this test's one window standing for the panel.
class PanelFront final : public vavi::VaviFrontmost {
public:
    PanelFront(std::shared_ptr<platform::X11FrontApps> apps, QWindow &panel) : m_apps(std::move(apps)), m_panel(panel) {}

    std::optional<vavi::VaviTargetApp> frontmost() const override { return m_apps->frontmost(); }
    qint32 ownPID() const override { return qint32(QCoreApplication::applicationPid()); }
    bool isVaviActive() const override { return m_apps->frontmostPID() == ownPID(); }
    bool showsVaviWindow() const override { return false; }
    void activateVavi() override
    {
        m_panel.requestActivate();
        m_apps->activateWindow(std::uint32_t(m_panel.winId()));
    }
    bool isRunning(const vavi::VaviTargetApp &app) const override { return platform::isProcessRunning(app.pid); }
    std::optional<vavi::VaviTargetApp> appBehindVavi() const override { return m_apps->appBehind(ownPID()); }

private:
    std::shared_ptr<platform::X11FrontApps> m_apps;
    QWindow &m_panel;
};

// The application's paste road over the real desktop: the paster hands the front to the target
// through the focus keeper and types the chord later on the main loop.
struct Road {
    // Runs the paster's and the focus keeper's later steps on the main loop, as the application does.
    platform::SystemClock clock;
    kit::TimerScheduler scheduler{clock};
    QWindow panel;
    std::shared_ptr<platform::X11FrontApps> apps = std::make_shared<platform::X11FrontApps>(platform::X11FrontApps::Entries{});
    std::shared_ptr<PanelFront> system = std::make_shared<PanelFront>(apps, panel);
    std::shared_ptr<vavi::VaviPanelFocus> focus = std::make_shared<vavi::VaviPanelFocus>(
        system, std::make_shared<platform::WorkspaceActivator>(apps), scheduler);
    vavi::VaviPaster paster{std::make_shared<ClipboardText>(), std::make_shared<platform::XTestPasteTyper>(), focus,
                            [] { return true; }, 0.12, u"app.orlanthe.vavi"_s, scheduler};

    // What the paster answered, once it has.
    std::optional<PasteOutcome> outcome;

    Road() { panel.resize(300, 200); }

    void paste(const vavi::VaviPayload &payload, const std::optional<vavi::VaviTargetApp> &target)
    {
        paster.paste(payload, target, [this](PasteOutcome answered) { outcome = answered; });
    }

    // The paster's answer, waited for until the chord has been tried.
    std::optional<PasteOutcome> answered()
    {
        return QTest::qWaitFor([this] { return outcome.has_value(); }, 5000) ? outcome : std::nullopt;
    }

    // Opens the panel over whatever is in front and waits until it has the front. The panel
    // takes the front itself once shown, as the panel window does.
    std::optional<vavi::VaviTargetApp> open()
    {
        const std::optional<vavi::VaviTargetApp> target = focus->panelOpening();
        panel.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&panel));
        system->activateVavi();
        EXPECT_TRUE(QTest::qWaitFor([this] { return system->isVaviActive(); }, 5000));
        return target;
    }

    // Starts the target in front, then opens the panel over it; none when the target did not come up.
    std::optional<vavi::VaviTargetApp> openOver(PasteTarget &target)
    {
        if (!target.start() || !target.activate())
            return std::nullopt;
        return open();
    }
};

vavi::VaviPayload text(const QString &value)
{
    vavi::VaviPayload payload;
    payload.text = value;
    return payload;
}

TEST(XTestPasteTyperX11, ACopyIsPastedIntoThePreviousApplicationOnceWithControlOnlyTable)
{
    for (const char *held : {static_cast<const char *>(nullptr), "shift"}) {
        SCOPED_TRACE(held ? held : "nothing held");
        Road road;
        PasteTarget target;
        const std::optional<vavi::VaviTargetApp> previous = road.openOver(target);
        ASSERT_TRUE(previous);
        EXPECT_EQ(previous->pid, target.pid());
        const HeldKeys keys(held);
        ASSERT_TRUE(keys.isHeld());

        road.paste(text(u"Grüße ✓"_s), previous);
        EXPECT_EQ(road.answered(), PasteOutcome::pasted);
        EXPECT_TRUE(road.focus->handedBackForPaste());
        ASSERT_TRUE(target.waitForLine(u"paste "_s));
        const QStringList lines = target.output();
        EXPECT_EQ(lines.filter(QRegularExpression(u"^paste "_s)), QStringList{u"paste Grüße ✓"_s});
        EXPECT_EQ(lines.filter(QRegularExpression(u"^key 76 "_s)).size(), 1);
        EXPECT_EQ(lines.filter(QRegularExpression(u"^key 76 4 "_s)).size(), 1) << lines.join(u" | "_s).toStdString();
    }
}

TEST(XTestPasteTyperX11, NoWindowGetsTheChordWhenTheUserSwitchedBeforeTheDelay)
{
    Road road;
    road.paster.setDelay(1.5); // time enough for the switch to settle
    PasteTarget other, target;
    ASSERT_TRUE(other.start());
    const std::optional<vavi::VaviTargetApp> previous = road.openOver(target);
    ASSERT_TRUE(previous);

    road.paste(text(u"secret"_s), previous);
    ASSERT_TRUE(QTest::qWaitFor([&] { return road.apps->frontmostPID() == target.pid(); }, 1000));
    EXPECT_FALSE(road.outcome) << "not before the chord was tried";
    ASSERT_TRUE(other.activate());
    // The chord found the focus gone: the copy only waits on the clipboard, and the paster says so.
    EXPECT_EQ(road.answered(), PasteOutcome::copied);
    QTest::qWait(2000);
    EXPECT_TRUE(target.output().filter(QRegularExpression(u"^key "_s)).isEmpty());
    EXPECT_TRUE(other.output().filter(QRegularExpression(u"^(key|paste) "_s)).isEmpty());
}

TEST(XTestPasteTyperX11, AnEndedTargetIsOnlyCopiedTo)
{
    Road road;
    PasteTarget target;
    const std::optional<vavi::VaviTargetApp> previous = road.openOver(target);
    ASSERT_TRUE(previous);
    target.stop();
    road.paste(text(u"kept"_s), previous);
    EXPECT_EQ(road.outcome, PasteOutcome::copied);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept"_s);
    EXPECT_FALSE(road.focus->handedBackForPaste());
}

// Each outcome of the chord on the X server reaches the paster as the typer result it means.
TEST(XTestPasteTyper, ChordResultTable)
{
    using Chord = platform::X11PasteChord::Result;
    using Typed = vavi::PasteTyper::Result;
    struct Case {
        const char *name;
        Chord chord;
        Typed typed;
    };
    const Case cases[] = {
        {"typed", Chord::typed, Typed::typed},
        {"focus moved", Chord::focusMoved, Typed::focusLost},
        {"unavailable", Chord::unavailable, Typed::unavailable},
        {"selection not set", Chord::selectionNotSet, Typed::selectionNotSet},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::XTestPasteTyper::resultOf(c.chord), c.typed);
    }
}

} // namespace
