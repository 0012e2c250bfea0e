#include "kit/foundation/UuidHash.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Ids that differ only in their last bytes, like the sequential ids some tools write, must
// still land in different buckets of a table of about their own number.
TEST(UuidHash, SequentialIdsSpreadOverTheBuckets)
{
    constexpr int count = 10000;
    struct Case {
        const char *name;
        QUuid (*make)(int);
    };
    const Case cases[] = {
        {"digits in the last bytes",
         [](int i) { return QUuid::fromRfc4122(QByteArray::number(i).rightJustified(16, '0')); }},
        {"a counter in the first field", [](int i) { return QUuid(static_cast<uint>(i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }},
        {"a counter in the last byte pair",
         [](int i) { return QUuid(0, 0, 0, 0, 0, 0, 0, 0, 0, static_cast<uchar>(i >> 8), static_cast<uchar>(i)); }},
    };
    for (const Case &c : cases) {
        std::set<std::size_t> buckets;
        for (int i = 0; i < count; ++i)
            buckets.insert(kit::UuidHash{}(c.make(i)) & 0x3FFF);
        // A uniform hash fills about 1 - e^(-10000/16384) of 16384 buckets: some 7,500.
        EXPECT_GT(buckets.size(), 7000u) << c.name;
    }
}

} // namespace
