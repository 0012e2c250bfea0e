#include "platform/x11/EwmhWindows.h"

#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
using platform::X11WindowFacts;

namespace {

QString thisHost()
{
    char name[256] = {};
    gethostname(name, sizeof name - 1);
    return QString::fromLatin1(name);
}

TEST(EwmhWindows, NoXServerMeansNoWindows)
{
    platform::EwmhWindows windows(QByteArrayLiteral(":4093"));
    EXPECT_EQ(windows.connection(), nullptr);
    EXPECT_EQ(windows.activeWindow(), std::nullopt);
    EXPECT_TRUE(windows.stackingBottomUp().isEmpty());
    EXPECT_TRUE(windows.facts({1, 2}).isEmpty());
    EXPECT_FALSE(windows.focusIsWithin(1));
    EXPECT_FALSE(windows.requestActivation(1));
}

// What a window tells, as the helper sets it. `pidIsOwn` stands for the helper's own process id.
TEST(EwmhWindowsX11, FactsTable)
{
    struct Case {
        QStringList options;
        bool pidIsOwn;
        std::optional<QString> instanceName, className, desktopEntryID;
        X11WindowFacts::Type type;
        bool skipsTaskbar;
    };
    const auto normal = X11WindowFacts::Type::normal;
    const std::optional<QString> instance = u"pastetarget"_s, windowClass = u"PasteTarget"_s;
    const Case cases[] = {
        {{}, true, instance, windowClass, std::nullopt, normal, false},
        {{u"--pid"_s, u"bad"_s}, false, instance, windowClass, std::nullopt, normal, false},
        {{u"--pid"_s, u"pair"_s}, false, instance, windowClass, std::nullopt, normal, false},
        {{u"--pid"_s, u"none"_s}, false, instance, windowClass, std::nullopt, normal, false},
        {{u"--pid"_s, u"4294967295"_s}, false, instance, windowClass, std::nullopt, normal, false},
        {{u"--machine"_s, u"elsewhere.example"_s}, false, instance, windowClass, std::nullopt, normal, false},
        {{u"--machine"_s, thisHost()}, true, instance, windowClass, std::nullopt, normal, false},
        {{u"--class"_s, u"raw:nonuls"_s}, true, u"nonuls"_s, std::nullopt, std::nullopt, normal, false},
        {{u"--class"_s, u"raw:"_s}, true, std::nullopt, std::nullopt, std::nullopt, normal, false},
        {{u"--type"_s, u"desktop"_s}, true, instance, windowClass, std::nullopt, X11WindowFacts::Type::desktop, false},
        {{u"--type"_s, u"dock"_s}, true, instance, windowClass, std::nullopt, X11WindowFacts::Type::other, false},
        {{u"--type"_s, u"none"_s}, true, instance, windowClass, std::nullopt, normal, false},
        {{u"--state"_s, u"skip_taskbar"_s}, true, instance, windowClass, std::nullopt, normal, true},
        {{u"--gtk-id"_s, u"org.example.Editor"_s}, true, instance, windowClass, u"org.example.Editor"_s, normal, false},
    };
    platform::EwmhWindows windows;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        PasteTarget target(c.options);
        ASSERT_TRUE(target.start());
        const QList<X11WindowFacts> facts = windows.facts({target.window()});
        ASSERT_EQ(facts.size(), 1);
        EXPECT_EQ(facts.front().window, target.window());
        EXPECT_EQ(facts.front().pid, c.pidIsOwn ? std::optional(target.pid()) : std::nullopt);
        EXPECT_EQ(facts.front().instanceName, c.instanceName);
        EXPECT_EQ(facts.front().className, c.className);
        EXPECT_EQ(facts.front().desktopEntryID, c.desktopEntryID);
        EXPECT_EQ(facts.front().type, c.type);
        EXPECT_EQ(facts.front().skipsTaskbar, c.skipsTaskbar);
    }
}

TEST(EwmhWindowsX11, AWindowThatHasGoneReadsAsEmpty)
{
    platform::EwmhWindows windows;
    PasteTarget target;
    ASSERT_TRUE(target.start());
    const quint32 gone = target.window();
    target.stop();
    const QList<X11WindowFacts> facts = windows.facts({gone, gone});
    ASSERT_EQ(facts.size(), 2);
    EXPECT_EQ(facts.front(), X11WindowFacts{.window = gone});
    EXPECT_FALSE(windows.focusIsWithin(gone));
    EXPECT_NE(windows.connection(), nullptr) << "the errors did not end the connection";
}

TEST(EwmhWindowsX11, ActiveWindowStackingAndFocus)
{
    platform::EwmhWindows windows;
    PasteTarget first, second;
    ASSERT_TRUE(first.start());
    ASSERT_TRUE(second.start());
    for (PasteTarget *target : {&first, &second}) {
        ASSERT_TRUE(target->activate());
        ASSERT_TRUE(QTest::qWaitFor([&] { return windows.activeWindow() == target->window(); }, 5000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return windows.focusIsWithin(target->window()); }, 5000));
    }
    EXPECT_FALSE(windows.focusIsWithin(first.window()));
    const QList<std::uint32_t> stacking = windows.stackingBottomUp();
    ASSERT_TRUE(stacking.contains(first.window()) && stacking.contains(second.window()));
    EXPECT_LT(stacking.indexOf(first.window()), stacking.indexOf(second.window())) << "bottom first";

    EXPECT_TRUE(windows.requestActivation(first.window()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return windows.activeWindow() == first.window(); }, 5000));
}

} // namespace
