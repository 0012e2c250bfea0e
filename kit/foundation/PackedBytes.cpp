#include "kit/foundation/PackedBytes.h"

#include <lz4.h>

#include <optional>

namespace kit {

namespace {

// Below this length the compressed form saves little against the allocation it still takes.
constexpr qsizetype shortestPacked = 256;

// Forms up to this length are compressed into one buffer per thread and copied out at their
// packed length, so packing thousands of them (a history being loaded) takes only the memory
// that is kept. Longer ones, which are rare, get a buffer of their own and do not make the
// thread hold a large one for good.
constexpr int longestScratchPacked = 4 * 1024 * 1024;

// The compressed form, or nothing when it would not be shorter. A form as long as the bytes
// could not be told apart from them, so such bytes stay as they are.
std::optional<QByteArray> pack(QByteArrayView bytes)
{
    if (bytes.size() < shortestPacked || bytes.size() > LZ4_MAX_INPUT_SIZE)
        return std::nullopt;
    const int length = static_cast<int>(bytes.size());
    const int bound = LZ4_compressBound(length);
    if (bound <= longestScratchPacked) {
        thread_local QByteArray scratch;
        if (scratch.size() < bound)
            scratch.resize(longestScratchPacked < 2 * bound ? longestScratchPacked : 2 * bound);
        const int written = LZ4_compress_default(bytes.data(), scratch.data(), length, bound);
        if (written <= 0 || written >= length)
            return std::nullopt;
        return QByteArray(scratch.constData(), written);
    }
    QByteArray packed(bound, Qt::Uninitialized);
    const int written = LZ4_compress_default(bytes.data(), packed.data(), length, bound);
    if (written <= 0 || written >= length)
        return std::nullopt;
    packed.truncate(written);
    packed.squeeze();
    return packed;
}

} // namespace

PackedBytes::PackedBytes(QByteArrayView bytes)
    : m_size(bytes.size())
{
    std::optional<QByteArray> packed = pack(bytes);
    m_data = packed ? std::move(*packed) : bytes.toByteArray();
}

PackedBytes::PackedBytes(const QByteArray &bytes)
    : m_size(bytes.size())
{
    std::optional<QByteArray> packed = pack(bytes);
    m_data = packed ? std::move(*packed) : bytes;
}

QByteArray PackedBytes::bytes() const
{
    if (m_data.size() == m_size)
        return m_data;
    QByteArray bytes(m_size, Qt::Uninitialized);
    const int read = LZ4_decompress_safe(m_data.constData(), bytes.data(), static_cast<int>(m_data.size()),
                                         static_cast<int>(m_size));
    // Only this class writes the packed form, so a mismatch means the memory was damaged.
    Q_ASSERT(read == m_size);
    if (read != m_size)
        return {};
    return bytes;
}

} // namespace kit
