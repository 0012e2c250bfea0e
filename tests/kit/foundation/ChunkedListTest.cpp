#include "kit/foundation/ChunkedList.h"
#include "kit/json/JsonFields.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>
#include <numeric>

using kit::ChunkedList;

namespace {

constexpr qsizetype chunk = ChunkedList<int>::chunkSize;

QList<int> range(int from, int count)
{
    QList<int> values(count);
    std::iota(values.begin(), values.end(), from);
    return values;
}

// Every read of the list agrees with the QList it should equal: size, at, both iterations,
// iterator arithmetic, first and last.
void expectSame(const ChunkedList<int> &list, const QList<int> &expected)
{
    ASSERT_EQ(list.size(), expected.size());
    EXPECT_EQ(list.toList(), expected);
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(list.at(i), expected.at(i)) << "at " << i;
    EXPECT_TRUE(std::equal(list.begin(), list.end(), expected.cbegin(), expected.cend()));
    EXPECT_TRUE(std::equal(std::make_reverse_iterator(list.end()), std::make_reverse_iterator(list.begin()),
                           expected.crbegin(), expected.crend()));
    EXPECT_EQ(list.end() - list.begin(), expected.size());
    for (qsizetype i = 0; i < expected.size(); i += 37)
        EXPECT_EQ(*(list.begin() + i), expected.at(i));
    if (!expected.isEmpty()) {
        EXPECT_EQ(list.first(), expected.first());
        EXPECT_EQ(list.last(), expected.last());
    }
}

TEST(ChunkedList, BehavesAsAQListUnderEveryChange)
{
    // A long mixed script of the changes a history sees, replayed on a QList beside it.
    ChunkedList<int> list;
    QList<int> mirror;
    QRandomGenerator random(19);
    int next = 0;
    const std::function<void()> changes[] = {
        [&] { list.prepend(next); mirror.prepend(next++); },
        [&] { list.prepend(next); mirror.prepend(next++); },
        [&] { list.append(next); mirror.append(next++); },
        [&] {
            // A block read whole, of any length a run may have.
            const int count = static_cast<int>(random.bounded(static_cast<int>(2 * chunk) + 1));
            list.appendRun(range(next, count));
            mirror.append(range(next, count));
            next += count;
        },
        [&] {
            const auto i = static_cast<qsizetype>(random.bounded(static_cast<int>(mirror.size()) + 1));
            list.insert(i, next);
            mirror.insert(i, next++);
        },
        [&] {
            if (mirror.isEmpty())
                return;
            const auto i = static_cast<qsizetype>(random.bounded(static_cast<int>(mirror.size())));
            EXPECT_EQ(list.takeAt(i), mirror.takeAt(i));
        },
        [&] {
            if (mirror.isEmpty())
                return;
            list.removeLast();
            mirror.removeLast();
        },
        [&] {
            if (mirror.isEmpty())
                return;
            const auto from = static_cast<qsizetype>(random.bounded(static_cast<int>(mirror.size())));
            const auto to = static_cast<qsizetype>(random.bounded(static_cast<int>(mirror.size())));
            list.move(from, to);
            mirror.move(from, to);
        },
        [&] {
            if (mirror.isEmpty())
                return;
            const auto i = static_cast<qsizetype>(random.bounded(static_cast<int>(mirror.size())));
            list[i] = -list.at(i);
            mirror[i] = -mirror.at(i);
        },
    };
    for (int step = 0; step < 6000; ++step) {
        changes[random.bounded(static_cast<int>(std::size(changes)))]();
        if (step % 500 == 0)
            expectSame(list, mirror);
    }
    expectSame(list, mirror);
    const int mod = 7;
    EXPECT_EQ(list.removeIf([&](int value) { return value % mod == 0; }),
              mirror.removeIf([&](int value) { return value % mod == 0; }));
    expectSame(list, mirror);
    list.clear();
    expectSame(list, {});
}

TEST(ChunkedList, CopiesKeepTheirValuesWhileTheOriginalChanges)
{
    ChunkedList<int> list = range(0, 1000);
    const ChunkedList<int> before = list;
    EXPECT_TRUE(before.isSharedWith(list));

    list.prepend(-1);
    list[500] = 4242;
    list.first() = -2;
    list.last() = -3;
    list.removeAt(10);
    list.move(900, 0);
    list.removeIf([](int value) { return value == 700; });

    expectSame(before, range(0, 1000));
    EXPECT_FALSE(before.isSharedWith(list));
    EXPECT_NE(before, list);
}

TEST(ChunkedList, EndChangesLeaveTheOtherRunsShared)
{
    // The point of the list: a change at the top or the bottom copies one run, so a snapshot
    // taken before it still shares all the others.
    ChunkedList<int> list = range(0, 100 * chunk);
    const ChunkedList<int> snapshot = list;
    list.prepend(-1);
    list.removeLast();
    list.first() = -2;

    qsizetype shared = 0;
    for (qsizetype i = 0; i < list.size(); i += chunk / 2) {
        const auto found = std::find(snapshot.begin(), snapshot.end(), list.at(i));
        if (found != snapshot.end() && &*found == &list.at(i))
            ++shared;
    }
    // Two probes per run; only the first and the last run may have been copied.
    EXPECT_GE(shared, 2 * (100 - 2));
}

TEST(ChunkedList, RemoveIfAsksOncePerValueInOrder)
{
    // Callers decide by position (a prune marks indexes first), so the predicate must see each
    // value once, front to back, also across runs and past the first value removed.
    ChunkedList<int> list = range(0, 5 * chunk + 3);
    QList<int> asked;
    const qsizetype removed = list.removeIf([&](int value) {
        asked.append(value);
        return value % 3 == 0;
    });
    EXPECT_EQ(asked, range(0, 5 * chunk + 3));
    EXPECT_EQ(removed, (5 * chunk + 3 + 2) / 3);
    for (const int value : list)
        EXPECT_NE(value % 3, 0);
}

TEST(ChunkedList, ComparesByValue)
{
    const ChunkedList<int> built = range(0, 300);
    ChunkedList<int> grown;
    for (int value = 299; value >= 0; --value)
        grown.prepend(value);
    EXPECT_EQ(built, grown);
    EXPECT_EQ(grown, range(0, 300));
    grown[150] = 0;
    EXPECT_NE(built, grown);
    EXPECT_EQ(ChunkedList<int>(), ChunkedList<int>(QList<int>()));
}

TEST(ChunkedList, TravelsAsAJsonArray)
{
    const ChunkedList<qint64> list = QList<qint64>{3, 1, 4, 1, 5, 9, 2, 6};

    const QJsonValue tree = kit::json::Codec<ChunkedList<qint64>>::write(list);
    EXPECT_EQ(kit::json::Codec<ChunkedList<qint64>>::read(tree), list);

    kit::json::StreamWriter out;
    kit::json::writeStream(out, list);
    EXPECT_EQ(out.take(), QByteArrayLiteral("[3,1,4,1,5,9,2,6]"));
}

} // namespace
