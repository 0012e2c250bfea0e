#pragma once

#include <QByteArray>

#include <array>
#include <optional>

namespace vavi {

// The 256-bit key that seals the history. Its stored form is exactly its 32 raw bytes.
struct VaviKey {
    static constexpr qsizetype length = 32;

    std::array<unsigned char, length> bytes{};

    friend bool operator==(const VaviKey &, const VaviKey &) = default;

    // A key of exactly 32 bytes; any other length gives nothing.
    static std::optional<VaviKey> fromBytes(const QByteArray &raw);
    // A new key from the system's cryptographic random source.
    static VaviKey random();
    QByteArray toBytes() const;
};

} // namespace vavi
