#pragma once

#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeAccessorySources.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/ManualScheduler.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <utility>

// What the accessory monitors run on in tests: fake sources, a fake activity and scheduled time.
struct AccessoryTestBed {
    // Waits, without running the event loop, until the sources were read `count` times, so a
    // result stays undelivered until the test lets it in.
    bool readingsReach(int count) const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (sources.readings() < count) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Lets a read that has begun finish and its result arrive.
    static void deliver()
    {
        QTest::qWait(50);
        QCoreApplication::processEvents();
    }
    // Reads since the last look, waiting for at least `expected` of them.
    int newReadings(int expected = 0)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return sources.readings() >= readings + expected; }, 20000));
        deliver();
        const int now = sources.readings();
        return now - std::exchange(readings, now);
    }
    static QVariantMap usbSource(const QString &name, int percent)
    {
        return {{QStringLiteral("Type"), QStringLiteral("Accessory Source")},
                {QStringLiteral("Name"), name},
                {QStringLiteral("Current Capacity"), percent},
                {QStringLiteral("Transport Type"), QStringLiteral("USB")}};
    }

    platform::FakeAccessorySources sources;
    platform::FakeActivitySource activitySource;
    platform::ManualScheduler scheduler;
    kit::PellmarActivity activity{{&activitySource}, scheduler};
    int readings = 0;
};
