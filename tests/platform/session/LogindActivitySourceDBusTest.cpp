#include "platform/session/LogindActivitySource.h"

#include "tests/platform/session/FakeLogindService.h"

#include <gtest/gtest.h>

#include <QTest>

using Event = kit::ActivitySource::Event;

namespace {

class Recorder {
public:
    explicit Recorder(kit::ActivitySource &source)
        : m_observation(source.observe([this](Event event) { events.push_back(event); }))
    {
    }

    // Waits for exactly `expected` beyond what was seen so far, then a little longer for strays.
    bool next(const std::vector<Event> &expected)
    {
        const std::size_t start = seen;
        (void)QTest::qWaitFor([&] { return events.size() >= start + expected.size(); }, 10000);
        QTest::qWait(100);
        seen = events.size();
        const std::vector<Event> got(events.begin() + static_cast<std::ptrdiff_t>(start), events.end());
        EXPECT_EQ(got, expected);
        return got == expected;
    }

    std::vector<Event> events;

private:
    std::size_t seen = 0;
    kit::ActivitySource::Observation m_observation;
};

} // namespace

TEST(LogindActivitySourceDBus, TranslatesSleepSessionAndLockSignals)
{
    faketest::FakeLogindService service;
    ASSERT_TRUE(service.isRegistered());
    service.session.lockedHint = true;

    platform::LogindActivitySource source(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    Recorder recorder(source);
    // The state at start comes in as events once logind has answered.
    ASSERT_TRUE(recorder.next({Event::screenLocked}));
    EXPECT_TRUE(source.isLocked());
    EXPECT_EQ(service.manager.askedSessions, QStringList{QStringLiteral("auto")});

    Q_EMIT service.manager.PrepareForSleep(true);
    Q_EMIT service.manager.PrepareForSleep(false);
    EXPECT_TRUE(recorder.next({Event::willSleep, Event::didWake}));

    service.setSessionProperty(QStringLiteral("LockedHint"), false);
    EXPECT_TRUE(recorder.next({Event::screenUnlocked}));
    EXPECT_FALSE(source.isLocked());

    Q_EMIT service.session.Lock();
    Q_EMIT service.session.Unlock();
    EXPECT_TRUE(recorder.next({Event::screenLocked, Event::screenUnlocked}));

    // Either logind or the screen saver holds the lock; it ends when neither does.
    Q_EMIT service.screenSaver.ActiveChanged(true);
    EXPECT_TRUE(recorder.next({Event::screenLocked}));
    Q_EMIT service.session.Lock();
    Q_EMIT service.screenSaver.ActiveChanged(false);
    EXPECT_TRUE(recorder.next({}));
    EXPECT_TRUE(source.isLocked());
    Q_EMIT service.session.Unlock();
    EXPECT_TRUE(recorder.next({Event::screenUnlocked}));

    service.setSessionProperty(QStringLiteral("Active"), false);
    service.setSessionProperty(QStringLiteral("Active"), false);
    service.setSessionProperty(QStringLiteral("Active"), true);
    EXPECT_TRUE(recorder.next({Event::sessionDidResignActive, Event::sessionDidBecomeActive}));

    // A property of the wrong type is no answer.
    service.setSessionProperty(QStringLiteral("LockedHint"), QStringLiteral("yes"));
    EXPECT_TRUE(recorder.next({}));
}

TEST(LogindActivitySourceDBus, ScreenSaverActiveAtStartCountsAsLocked)
{
    faketest::FakeLogindService service;
    ASSERT_TRUE(service.isRegistered());
    service.screenSaver.active = true;
    platform::LogindActivitySource source(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    Recorder recorder(source);
    EXPECT_TRUE(recorder.next({Event::screenLocked}));
}

TEST(LogindActivitySourceDBus, WithoutTheServicesNothingHappens)
{
    platform::LogindActivitySource source(QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    Recorder recorder(source);
    QTest::qWait(300);
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_FALSE(source.isLocked());
}
