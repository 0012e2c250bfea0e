#pragma once

#include <QUuid>

#include <cstdint>
#include <unordered_map>
#include <unordered_set>

namespace kit {

// A hash over all 128 bits of an id, mixed so that every bit reaches the bucket index.
// Qt's own hash of a QUuid folds the fields together with plain XOR, so ids that differ only
// in a few bytes (sequential or hand-made ids in a decoded library) pile into a handful of
// buckets and a set of ten thousand ids degrades to long scans.
struct UuidHash {
    static constexpr std::uint64_t mix(std::uint64_t value)
    {
        value ^= value >> 30;
        value *= 0xbf58476d1ce4e5b9ULL;
        value ^= value >> 27;
        value *= 0x94d049bb133111ebULL;
        value ^= value >> 31;
        return value;
    }

    std::size_t operator()(const QUuid &id) const noexcept
    {
        const std::uint64_t high = (std::uint64_t(id.data1) << 32) | (std::uint64_t(id.data2) << 16) | id.data3;
        std::uint64_t low = 0;
        for (unsigned char byte : id.data4)
            low = (low << 8) | byte;
        return static_cast<std::size_t>(mix(high ^ mix(low)));
    }
};

using UuidSet = std::unordered_set<QUuid, UuidHash>;
template <typename Value>
using UuidMap = std::unordered_map<QUuid, Value, UuidHash>;

} // namespace kit
