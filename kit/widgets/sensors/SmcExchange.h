#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace kit {

// The system management controller's parameter block: 80 bytes, the same layout in and out,
// integers in the host's (little-endian) order. Offsets of the fields the reader uses:
//   0  key code (4)        28 data size (4)     32 data type (4)
//   40 result (1, 0 = ok)  42 command (1)       48 value bytes (32)
// Every byte the reader does not set is zero.
using SmcBlock = std::array<std::uint8_t, 80>;

// One open connection to a controller: a structure call that takes a block and gives one.
// Linux offers no such connection, so only tests make one (a fake controller); the live
// sensors read the controller's values from its hwmon driver instead.
class SmcExchange {
public:
    virtual ~SmcExchange() = default;
    // The answer block, or nothing when the call failed.
    virtual std::optional<SmcBlock> call(const SmcBlock &input) = 0;
};

} // namespace kit
