#include "core/records/settings/VaviSettingsStore.h"
#include "platform/desktop/AutostartLoginItem.h"
#include "tests/app/shell/SessionApplication.h"
#include "tests/platform/x11/X11TestKeys.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRect>
#include <QSize>
#include <QTest>

using namespace Qt::StringLiterals;

// The welcome flow in the application itself, seen from outside as a user sees it: the windows
// the X server shows, clicked and typed at through XTest, and what the application leaves on
// disk. Each step of the flow has a width of its own, so the welcome window's width tells which
// step is shown.
namespace {

const QString welcomeTitle = u"Welcome to Pellmar Clipboard"_s;
const QString libraryTitle = u"Pellmar Clipboard"_s;

// The card's width on each step, which the window takes on.
constexpr int helloWidth = 560;
constexpr int accessibilityWidth = 580;
constexpr int tryItWidth = 600;
constexpr int doneWidth = 540;

// The application's windows on the screen whose title is `title` exactly. xdotool's own name
// search would also match the windows' class, which is the application's name.
QList<quint32> shownWindows(qint64 pid, const QString &title)
{
    const std::optional<QString> found =
        runTool(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid)});
    QList<quint32> windows;
    for (const QString &line : found.value_or(QString()).split(u'\n', Qt::SkipEmptyParts)) {
        bool ok = false;
        const quint32 window = line.trimmed().toUInt(&ok);
        if (ok && runTool(u"xdotool"_s, {u"getwindowname"_s, QString::number(window)}) == title)
            windows.append(window);
    }
    return windows;
}

// The window's size as the X server has it; empty when it cannot be read.
QSize sizeOf(quint32 window)
{
    return sessiontest::windowGeometry(window).value_or(QRect()).size();
}

class VaviWelcomeSession : public sessiontest::ApplicationTest {
protected:
    // Every case is a first launch: the settings and the autostart entry a case before left
    // are gone.
    void SetUp() override
    {
        const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        ASSERT_TRUE(config.startsWith(testenv::home())) << "the settings must be the test's own";
        ASSERT_TRUE(QDir(config).removeRecursively());
        ASSERT_TRUE(QDir().mkpath(config));
        QFile::setPermissions(config, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // The welcome window once it is on the screen.
    std::optional<quint32> welcomeWindow()
    {
        std::optional<quint32> found;
        (void)QTest::qWaitFor(
            [&] {
                const QList<quint32> windows = shownWindows(application.processId(), welcomeTitle);
                if (windows.size() == 1)
                    found = windows.constFirst();
                return found.has_value();
            },
            20000);
        return found;
    }

    bool libraryShown() const { return !shownWindows(application.processId(), libraryTitle).isEmpty(); }

    // Waits until the welcome window is as wide as the step `width` belongs to and has stopped
    // resizing; its size then.
    std::optional<QSize> stepShown(int width)
    {
        QSize size;
        QSize before;
        const bool settled = QTest::qWaitFor(
            [&] {
                before = size;
                size = sizeOf(*welcome);
                QTest::qWait(150);
                return size.width() == width && size == before;
            },
            10000);
        return settled ? std::optional(size) : std::nullopt;
    }

    // Clicks at `at` in the welcome window with the server's pointer.
    bool clickAt(QPoint at)
    {
        return xdotool({u"mousemove"_s, u"--window"_s, QString::number(*welcome), QString::number(at.x()),
                        QString::number(at.y()), u"click"_s, u"1"_s});
    }

    // Clicks the footer's last button (Continue, Skip or Done), once the step `width` belongs to
    // is shown. The footer lies 26 above the bottom edge and 44 in from the right, its buttons
    // 32 high and at least as wide: a point 16 in from the last one's right end is on it.
    bool clickFooter(int width)
    {
        const std::optional<QSize> size = stepShown(width);
        return size && clickAt({size->width() - 44 - 16, size->height() - 26 - 16});
    }

    std::optional<quint32> welcome;
};

TEST_F(VaviWelcomeSession, AFirstLaunchWalksTheWelcomeAndTheNextLaunchShowsNone)
{
    const QString loginItem = platform::AutostartLoginItem::standardPath();
    ASSERT_TRUE(loginItem.startsWith(testenv::home())) << "the entry must go under the test's HOME";

    // Started as a user starts it, not quietly as at login.
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    welcome = welcomeWindow();
    ASSERT_TRUE(welcome);
    EXPECT_FALSE(libraryShown());

    ASSERT_TRUE(clickFooter(helloWidth)) << "Continue on the greeting";
    ASSERT_TRUE(clickFooter(accessibilityWidth)) << "Continue on the Accessibility step";
    // Reading other programs' copies is always allowed here, so the flow passes over its step.
    ASSERT_TRUE(clickFooter(tryItWidth)) << "Skip on the try-it step";
    ASSERT_TRUE(clickFooter(doneWidth)) << "Done";

    EXPECT_TRUE(QTest::qWaitFor([&] { return libraryShown(); }, 20000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWindows(application.processId(), welcomeTitle).isEmpty(); }, 5000));
    // The switch starts on at a first launch, so finishing made the login item.
    EXPECT_TRUE(QFile::exists(loginItem));
    EXPECT_TRUE(QTest::qWaitFor([] { return vavi::VaviSettingsStore::standard().load().welcomeFinished; }, 5000));
    ASSERT_EQ(sessiontest::stopApplication(application), 0);

    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    ASSERT_TRUE(QTest::qWaitFor([&] { return libraryShown(); }, 20000));
    EXPECT_TRUE(shownWindows(application.processId(), welcomeTitle).isEmpty());
}

// On the try-it step the real hot keys open the real panel: a double tap of Ctrl, typed
// through XTest with the welcome window in front, opens the panel over it with the copied
// sample on top of the history, and the flow moves on to its last step by itself.
TEST_F(VaviWelcomeSession, ADoubleTapOnTheTryItStepOpensThePanelAndMovesOn)
{
    {
        // Written out when the store goes, before the application reads it. ⌘ is Control here.
        vavi::VaviSettingsStore store = vavi::VaviSettingsStore::standard();
        vavi::VaviSettings settings = store.load();
        settings.panel.trigger = vavi::VaviPanelTrigger::doubleCommand;
        store.save(settings);
    }
    ASSERT_NO_FATAL_FAILURE(startAndSettle());
    welcome = welcomeWindow();
    ASSERT_TRUE(welcome);
    ASSERT_TRUE(clickFooter(helloWidth));
    ASSERT_TRUE(clickFooter(accessibilityWidth));

    // Copy sits at the right end of the 440-wide sample line, 8 in from it and at least 24
    // wide; the line is centred in the body, 56 below the top and 26 high to its middle.
    const std::optional<QSize> size = stepShown(tryItWidth);
    ASSERT_TRUE(size);
    const int lineRight = size->width() / 2 + 440 / 2;
    ASSERT_TRUE(clickAt({lineRight - 8 - 12, 56 + 26})) << "Copy";
    const QString sample = u"Hello from Pellmar Clipboard"_s;
    ASSERT_TRUE(sessiontest::savedFirst(sample, std::chrono::seconds(20))) << sessiontest::savedHistory().toStdString();

    ASSERT_TRUE(xdotool(doubleTapSteps(u"ctrl"_s)));
    const auto panelInFront = [&] {
        return sessiontest::activePid() == application.processId() && sessiontest::activeWindow() != welcome;
    };
    ASSERT_TRUE(QTest::qWaitFor(panelInFront, 10000)) << "the panel opens";
    const std::optional<quint32> panel = sessiontest::activeWindow();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(sessiontest::isMapped(*panel));

    // Seeing the panel open moves the flow on to its last step.
    EXPECT_TRUE(stepShown(doneWidth)) << sizeOf(*welcome).width();
    ASSERT_TRUE(sessiontest::keys({u"key"_s, u"Escape"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !sessiontest::isMapped(*panel); }, 5000));
}

} // namespace
