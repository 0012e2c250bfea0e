#include "kit/foundation/ClockChangesWatch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QMap>

namespace {

// The process's timer descriptors and what the kernel says of each: only a timer's
// /proc/self/fdinfo names a clock.
QMap<QString, QByteArray> timers()
{
    QMap<QString, QByteArray> found;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : descriptors.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (info.open(QIODevice::ReadOnly)) {
            const QByteArray text = info.readAll();
            if (text.contains("clockid:"))
                found.insert(fd, text);
        }
    }
    return found;
}

} // namespace

// Tests never set the machine's clock, so only the arming is checked: a timer of the real-time
// clock, absolute and cancelled on a set, that has not fired.
TEST(ClockChangesWatch, ArmsATimerCancelledWhenTheClockIsSet)
{
    const QMap<QString, QByteArray> before = timers();
    auto watch = std::make_unique<kit::ClockChangesWatch>();
    int told = 0;
    watch->onChange([&told] { ++told; });
    EXPECT_TRUE(watch->isArmed());

    QMap<QString, QByteArray> after = timers();
    for (const QString &fd : before.keys())
        after.remove(fd);
    ASSERT_EQ(after.size(), 1);
    const QByteArray info = after.first();
    EXPECT_TRUE(info.contains("clockid: 0\n")) << info.constData();
    EXPECT_TRUE(info.contains("settime flags: 03\n")) << info.constData();
    EXPECT_TRUE(info.contains("ticks: 0\n")) << info.constData();
    EXPECT_EQ(told, 0);

    watch.reset();
    EXPECT_EQ(timers().size(), before.size()) << "the timer is closed with its watch";
}
