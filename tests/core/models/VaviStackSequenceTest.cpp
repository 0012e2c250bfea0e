#include "core/models/VaviStackSequence.h"

#include <gtest/gtest.h>

#include <QSet>

#include <functional>

using namespace vavi;

namespace {

QUuid idOf(int n)
{
    return QUuid(0x5e0u + unsigned(n), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

QList<QUuid> ids(int count)
{
    QList<QUuid> out;
    for (int i = 0; i < count; ++i)
        out.append(idOf(i));
    return out;
}

// One step of a script, applied in order.
using Step = std::function<void(VaviStackSequence &)>;

Step wentOut()
{
    return [](VaviStackSequence &s) { s.wentOut(); };
}

Step waiting(qint64 count)
{
    return [count](VaviStackSequence &s) { s.waiting(count); };
}

// Copies with these indices still exist.
Step skipMissing(QSet<int> existing)
{
    return [existing](VaviStackSequence &s) {
        s.skipMissing([&](const QUuid &id) {
            for (int n : existing) {
                if (idOf(n) == id)
                    return true;
            }
            return false;
        });
    };
}

TEST(VaviStackSequence, Table)
{
    struct Expected {
        qsizetype next;
        bool isWaiting;
        std::optional<qint64> waitingCount;
        bool isFinished;
        qsizetype nextNumber;
        std::optional<int> nextID; // by index
    };
    struct Case {
        const char *name;
        int count;
        QList<Step> steps;
        Expected expected;
    };
    const Case cases[] = {
        {"a new sequence", 2, {}, {0, false, std::nullopt, false, 1, 0}},
        {"an empty sequence is finished at once", 0, {}, {0, false, std::nullopt, true, 0, std::nullopt}},
        {"an empty sequence ignores every step", 0, {wentOut(), waiting(4), skipMissing({})},
         {0, false, std::nullopt, true, 0, std::nullopt}},
        {"waiting records the change count", 2, {waiting(41)}, {0, true, 41, false, 1, 0}},
        {"going out moves on and clears the wait", 2, {waiting(41), wentOut()},
         {1, false, std::nullopt, false, 2, 1}},
        {"two ids run to their end", 2, {wentOut(), wentOut()}, {2, false, std::nullopt, true, 2, std::nullopt}},
        {"a third wentOut changes nothing", 2, {wentOut(), wentOut(), wentOut()},
         {2, false, std::nullopt, true, 2, std::nullopt}},
        {"waiting on a finished sequence changes nothing", 1, {wentOut(), waiting(9)},
         {1, false, std::nullopt, true, 1, std::nullopt}},
        {"skip stops at the first copy that exists", 4, {skipMissing({2, 3})},
         {2, false, std::nullopt, false, 3, 2}},
        {"skip keeps the change count but ends the wait", 3, {waiting(7), skipMissing({1})},
         {1, false, 7, false, 2, 1}},
        {"skip with the next copy present changes nothing", 3, {waiting(7), skipMissing({0})},
         {0, true, 7, false, 1, 0}},
        {"skip with no copy left finishes", 3, {wentOut(), skipMissing({0})},
         {3, false, std::nullopt, true, 3, std::nullopt}},
    };
    for (const Case &c : cases) {
        VaviStackSequence sequence(ids(c.count));
        for (const Step &step : c.steps)
            step(sequence);
        const Expected &e = c.expected;
        EXPECT_EQ(sequence.ids, ids(c.count)) << c.name;
        EXPECT_EQ(sequence.count(), c.count) << c.name;
        EXPECT_EQ(sequence.next, e.next) << c.name;
        EXPECT_EQ(sequence.isWaiting, e.isWaiting) << c.name;
        EXPECT_EQ(sequence.waitingCount, e.waitingCount) << c.name;
        EXPECT_EQ(sequence.isFinished(), e.isFinished) << c.name;
        EXPECT_EQ(sequence.nextNumber(), e.nextNumber) << c.name;
        EXPECT_EQ(sequence.nextID(), e.nextID ? std::optional(idOf(*e.nextID)) : std::nullopt) << c.name;
    }
}

} // namespace
