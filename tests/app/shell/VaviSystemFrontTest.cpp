#include "app/shell/VaviSystemFront.h"

#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

struct Front {
    std::shared_ptr<platform::X11FrontApps> apps = std::make_shared<platform::X11FrontApps>(platform::X11FrontApps::Entries{});
    app::VaviSystemFront front{apps, [](const QWindow &window) { return window.objectName() == u"panel"; }};
};

std::unique_ptr<QWindow> showWindow(const QString &name, Qt::WindowFlags flags)
{
    auto window = std::make_unique<QWindow>();
    window->setObjectName(name);
    window->setFlags(flags);
    window->resize(200, 120);
    window->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    return window;
}

TEST(VaviSystemFrontX11, FrontActivationAndTheApplicationBehind)
{
    Front f;
    const qint32 own = qint32(QCoreApplication::applicationPid());
    EXPECT_EQ(f.front.ownPID(), own);
    EXPECT_TRUE(f.front.isRunning({.pid = own}));

    PasteTarget target;
    ASSERT_TRUE(target.start());
    ASSERT_TRUE(target.activate());
    ASSERT_TRUE(f.front.frontmost());
    EXPECT_EQ(f.front.frontmost()->pid, target.pid());
    EXPECT_EQ(f.front.frontmost()->bundleID, u"PasteTarget"_s) << "no entry: the window class";
    EXPECT_FALSE(f.front.isVaviActive());
    EXPECT_FALSE(f.front.showsVaviWindow());

    const std::unique_ptr<QWindow> library = showWindow(u"library"_s, Qt::Window);
    f.front.activateVavi();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.front.isVaviActive(); }, 5000));
    EXPECT_EQ(f.front.frontmost()->pid, own) << "this application is not filtered out";
    EXPECT_TRUE(f.front.showsVaviWindow());
    const std::optional<vavi::VaviTargetApp> behind = f.front.appBehindVavi();
    ASSERT_TRUE(behind);
    EXPECT_EQ(behind->pid, target.pid()) << "this application's own window is passed over";

    const qint32 ended = target.pid();
    target.stop();
    EXPECT_FALSE(f.front.isRunning({.pid = ended}));
}

// Only a shown, framed window that is not the panel counts as a window of this application.
TEST(VaviSystemFrontX11, ShowsVaviWindowTable)
{
    struct Case {
        QString name;
        Qt::WindowFlags flags;
        bool counts;
    };
    const Case cases[] = {
        {u"panel"_s, Qt::Tool | Qt::FramelessWindowHint, false},
        {u"panel"_s, Qt::Window, false},
        {u"tooltip"_s, Qt::ToolTip, false},
        {u"frameless"_s, Qt::Window | Qt::FramelessWindowHint, false},
        {u"settings"_s, Qt::Dialog, true},
        {u"library"_s, Qt::Window, true},
    };
    Front f;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const std::unique_ptr<QWindow> window = showWindow(c.name, c.flags);
        EXPECT_EQ(f.front.showsVaviWindow(), c.counts);
        window->hide();
        EXPECT_FALSE(f.front.showsVaviWindow()) << "hidden";
    }
}

} // namespace
