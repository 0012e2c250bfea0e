#include "tests/support/BareXServer.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A screen the windows are looked at on besides the test display's own 1280 × 800: its size
// and the scale the desktop asks of Qt. The scaled one is the test display's size at 150 %,
// which leaves the windows the room of an 853 × 533 one: less than any of them asks for.
struct Screen {
    const char *name;
    const char *size;
    const char *scale;
};

// DrawnWindowsX11 once more on a display of the screen's size with openbox on it, in a process
// of its own: Qt reads the scale once, as a process starts.
class DrawnScreensX11 : public ::testing::TestWithParam<Screen> {};

bool windowManagerTook(const QString &display)
{
    return QTest::qWaitFor(
        [&] {
            QProcess xprop;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(u"DISPLAY"_s, display);
            xprop.setProcessEnvironment(environment);
            xprop.start(u"xprop"_s, {u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s});
            return xprop.waitForFinished(5000) && xprop.readAllStandardOutput().contains("window id");
        },
        20000);
}

TEST_P(DrawnScreensX11, EveryWindowAsDrawn)
{
    const Screen screen = GetParam();
    const BareXServer server(QString::fromLatin1(screen.size) + u"x24"_s);
    ASSERT_FALSE(server.display().isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_s, server.display());
    QProcess openbox;
    openbox.setProcessEnvironment(environment);
    openbox.start(u"openbox"_s, {});
    ASSERT_TRUE(windowManagerTook(server.display()));

    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"QT_SCALE_FACTOR"_s, QString::fromLatin1(screen.scale));
    QProcess walk;
    walk.setProcessEnvironment(environment);
    walk.setProcessChannelMode(QProcess::ForwardedChannels);
    walk.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=DrawnWindowsX11.*"_s});
    ASSERT_TRUE(walk.waitForStarted());
    const bool ended = walk.waitForFinished(540'000);
    if (!ended)
        testenv::endProcess(walk);
    testenv::endProcess(openbox);
    ASSERT_TRUE(ended) << "the walk did not end within nine minutes";
    EXPECT_EQ(walk.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(walk.exitCode(), 0) << "the walk on " << screen.size << " at scale " << screen.scale << " failed";
}

// Each screen is a suite of its own, so that the test worlds share them out and each has the
// time limit of one suite.
INSTANTIATE_TEST_SUITE_P(Small, DrawnScreensX11, ::testing::Values(Screen{"Small", "1024x768", "1"}),
                         [](const ::testing::TestParamInfo<Screen> &each) { return std::string(each.param.name); });
INSTANTIATE_TEST_SUITE_P(Scaled, DrawnScreensX11, ::testing::Values(Screen{"Scaled", "1280x800", "1.5"}),
                         [](const ::testing::TestParamInfo<Screen> &each) { return std::string(each.param.name); });

} // namespace
