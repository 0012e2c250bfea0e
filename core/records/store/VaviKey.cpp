/*
 * Converts keys to and from raw bytes and generates new ones.
 */
#include "core/records/store/VaviKey.h"

#include <QRandomGenerator>

#include <cstring>

namespace vavi {

std::optional<VaviKey> VaviKey::fromBytes(const QByteArray &raw)
{
    // Must come before the copy, which reads 32 bytes whatever the array's size.
    if (raw.size() != length)
        return std::nullopt;
    VaviKey key;
    std::memcpy(key.bytes.data(), raw.constData(), length);
    return key;
}

VaviKey VaviKey::random()
{
    // 32 / 4 gives eight 32-bit words, exactly filling the key.
    std::array<quint32, length / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    VaviKey key;
    std::memcpy(key.bytes.data(), words.data(), length);
    return key;
}

QByteArray VaviKey::toBytes() const
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), length);
}

} // namespace vavi
