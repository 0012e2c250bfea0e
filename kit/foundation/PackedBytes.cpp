#include "kit/foundation/PackedBytes.h"

#include "kit/foundation/Base64.h"

#include <zstd.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace kit {

namespace {

// Below this length the compressed form saves little against the allocation it still takes.
constexpr qsizetype shortestPacked = 256;

// Forms whose compressed bound fits are compressed into one buffer per thread and copied out at
// their packed length, so packing thousands of them (a history being loaded) takes only the
// memory that is kept. Longer ones, which are rare, get a buffer of their own and do not make
// the thread hold a large one for good.
constexpr std::size_t longestScratchPacked = 4 * 1024 * 1024;

// zstd's fastest regular level. A history of rich copies loaded with it held its packed forms
// in half the memory LZ4 took (its literals are entropy-coded, which markup and prose reward),
// and packing them all at the start took about 70 ms more of CPU over the loading threads.
constexpr int packingLevel = 1;

struct FreeCompression {
    void operator()(ZSTD_CCtx *context) const { ZSTD_freeCCtx(context); }
};

struct FreeDecompression {
    void operator()(ZSTD_DCtx *context) const { ZSTD_freeDCtx(context); }
};

// One context per thread: making one for every form would allocate its tables each time.
ZSTD_CCtx *compression()
{
    thread_local const std::unique_ptr<ZSTD_CCtx, FreeCompression> context(ZSTD_createCCtx());
    return context.get();
}

ZSTD_DCtx *decompression()
{
    thread_local const std::unique_ptr<ZSTD_DCtx, FreeDecompression> context(ZSTD_createDCtx());
    return context.get();
}

// Compresses `bytes` into `out` of `capacity` bytes: the packed length, or nothing when it
// failed or would not be shorter. A form as long as the bytes could not be told apart from
// them, so such bytes stay as they are. Each call starts a frame of its own at the same level,
// so equal bytes give equal forms.
std::optional<qsizetype> compressInto(QByteArrayView bytes, char *out, std::size_t capacity)
{
    ZSTD_CCtx *context = compression();
    if (!context)
        return std::nullopt;
    const std::size_t written = ZSTD_compressCCtx(context, out, capacity, bytes.data(),
                                                  static_cast<std::size_t>(bytes.size()), packingLevel);
    if (ZSTD_isError(written) || static_cast<qsizetype>(written) >= bytes.size())
        return std::nullopt;
    return static_cast<qsizetype>(written);
}

// The compressed form, or nothing when it would not be shorter.
std::optional<QByteArray> pack(QByteArrayView bytes)
{
    if (bytes.size() < shortestPacked)
        return std::nullopt;
    const std::size_t bound = ZSTD_compressBound(static_cast<std::size_t>(bytes.size()));
    if (ZSTD_isError(bound))
        return std::nullopt;
    if (bound <= longestScratchPacked) {
        thread_local QByteArray scratch;
        if (static_cast<std::size_t>(scratch.size()) < bound)
            scratch.resize(static_cast<qsizetype>(std::min(longestScratchPacked, 2 * bound)));
        const std::optional<qsizetype> written = compressInto(bytes, scratch.data(), bound);
        if (!written)
            return std::nullopt;
        return QByteArray(scratch.constData(), *written);
    }
    QByteArray packed(static_cast<qsizetype>(bound), Qt::Uninitialized);
    const std::optional<qsizetype> written = compressInto(bytes, packed.data(), bound);
    if (!written)
        return std::nullopt;
    packed.truncate(*written);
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

PackedBytes PackedBytes::inDocument(std::shared_ptr<const ReadableDocument> document, qsizetype at, qsizetype length,
                                    qsizetype size)
{
    PackedBytes placed;
    placed.m_size = size;
    placed.m_place = new Place;
    placed.m_place->document = std::move(document);
    placed.m_place->at = at;
    placed.m_place->length = length;
    return placed;
}

std::optional<QByteArray> PackedBytes::documentText() const
{
    if (!m_place)
        return std::nullopt;
    const auto [document, at] = m_place->where();
    return document->read(at, m_place->length);
}

void PackedBytes::moveToDocument(std::shared_ptr<const ReadableDocument> document, qsizetype at) const
{
    if (!m_place)
        return;
    // The document let go is released after the lock, so that a reader never waits for it to close.
    std::shared_ptr<const ReadableDocument> previous;
    {
        std::lock_guard guard(m_place->lock);
        previous = std::exchange(m_place->document, std::move(document));
        m_place->at = at;
    }
}

bool operator==(const PackedBytes &a, const PackedBytes &b)
{
    if (a.m_size != b.m_size)
        return false;
    if (!a.m_place && !b.m_place)
        return a.m_data.isSharedWith(b.m_data) || a.m_data == b.m_data;
    if (a.m_place && a.m_place == b.m_place)
        return true;
    if (a.m_place && b.m_place && a.m_place->where() == b.m_place->where())
        return true;
    return a.bytes() == b.bytes();
}

QByteArray PackedBytes::bytes() const
{
    if (m_place) {
        const std::optional<QByteArray> text = documentText();
        std::optional<QByteArray> bytes = text ? base64Decode(QByteArrayView(*text)) : std::nullopt;
        if (!bytes || bytes->size() != m_size)
            return {};
        return std::move(*bytes);
    }
    if (m_data.size() == m_size)
        return m_data;
    QByteArray bytes(m_size, Qt::Uninitialized);
    ZSTD_DCtx *context = decompression();
    const std::size_t read = context
        ? ZSTD_decompressDCtx(context, bytes.data(), static_cast<std::size_t>(m_size), m_data.constData(),
                              static_cast<std::size_t>(m_data.size()))
        : ZSTD_decompress(bytes.data(), static_cast<std::size_t>(m_size), m_data.constData(),
                          static_cast<std::size_t>(m_data.size()));
    // Only this class writes the packed form, so a mismatch means the memory was damaged.
    const bool whole = !ZSTD_isError(read) && static_cast<qsizetype>(read) == m_size;
    Q_ASSERT(whole);
    if (!whole)
        return {};
    return bytes;
}

} // namespace kit
