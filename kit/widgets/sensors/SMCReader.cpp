/*
 * Fetches a key's value in two exchanges: the first asks for its size and type, the second for
 * that many bytes. The size and type are cached by key code, so repeated reads of a key need only
 * the second exchange. `keyInfo` and `read` work out the code first and then take `m_lock`, which
 * `call` and `infoLocked` expect to be held already. `value` decodes what `read` returns after the
 * lock is released.
 */
#include "kit/widgets/sensors/SMCReader.h"

#include "kit/widgets/sensors/SMCDecoder.h"

namespace kit {

namespace {

constexpr std::size_t keyOffset = 0;
constexpr std::size_t sizeOffset = 28;
constexpr std::size_t typeOffset = 32;
constexpr std::size_t resultOffset = 40;
constexpr std::size_t commandOffset = 42;
constexpr std::size_t bytesOffset = 48;
// The value field starts at byte 48 of an 80-byte block, so 32 is the most that can be copied out
// without running past its end.
constexpr std::uint32_t largestValue = 32;

// Shifting byte by byte gives the little-endian layout whatever the host's own order: 0x54433050
// is stored as 50 30 43 54.
void put32(SmcBlock &block, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        block[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint32_t get32(const SmcBlock &block, std::size_t offset)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(block[offset + i]) << (8 * i);
    return value;
}

} // namespace

SMCReader::SMCReader(std::unique_ptr<SmcExchange> exchange) : m_connection(std::move(exchange)) {}

SMCReader::~SMCReader()
{
    close();
}

std::unique_ptr<SMCReader> SMCReader::open(std::unique_ptr<SmcExchange> exchange)
{
    if (!exchange)
        return nullptr;
    // The constructor is private, so `make_unique` cannot reach it.
    return std::unique_ptr<SMCReader>(new SMCReader(std::move(exchange)));
}

std::optional<SmcBlock> SMCReader::call(std::uint8_t command, std::uint32_t code, SmcBlock input)
{
    // After `close` there is no connection, and each later call ends here.
    if (!m_connection)
        return std::nullopt;
    put32(input, keyOffset, code);
    input[commandOffset] = command;
    const std::optional<SmcBlock> output = m_connection->call(input);
    // A nonzero result byte counts the same as a failed exchange, so callers see just one kind of
    // failure.
    if (!output || (*output)[resultOffset] != 0)
        return std::nullopt;
    return output;
}

std::optional<SMCReader::KeyInfo> SMCReader::infoLocked(std::uint32_t code)
{
    // The cached item is itself optional: an empty one is returned as "no information" without
    // another exchange.
    if (const auto cached = m_infos.constFind(code); cached != m_infos.cend())
        return *cached;
    std::optional<KeyInfo> info;
    if (const std::optional<SmcBlock> output = call(readKeyInfoCommand, code, SmcBlock{})) {
        const std::uint32_t size = get32(*output, sizeOffset);
        // `read` copies `size` bytes without checking again, so this limit must hold for each
        // entry that carries information.
        if (size > 0 && size <= largestValue)
            info = KeyInfo{static_cast<int>(size), SMCDecoder::typeName(get32(*output, typeOffset))};
    }
    m_infos.insert(code, info);
    return info;
}

std::optional<SMCReader::KeyInfo> SMCReader::keyInfo(QStringView key)
{
    const std::optional<std::uint32_t> code = SMCDecoder::keyCode(key);
    if (!code)
        return std::nullopt;
    const std::lock_guard lock(m_lock);
    return infoLocked(*code);
}

std::optional<SMCReader::Value> SMCReader::read(QStringView key)
{
    const std::optional<std::uint32_t> code = SMCDecoder::keyCode(key);
    if (!code)
        return std::nullopt;
    const std::lock_guard lock(m_lock);
    const std::optional<KeyInfo> info = infoLocked(*code);
    if (!info)
        return std::nullopt;
    SmcBlock input{};
    put32(input, sizeOffset, static_cast<std::uint32_t>(info->size));
    const std::optional<SmcBlock> output = call(readBytesCommand, *code, input);
    if (!output)
        return std::nullopt;
    const auto *first = reinterpret_cast<const char *>(output->data() + bytesOffset);
    // `QByteArray` makes its own copy here, which is needed because `output` ends with this call.
    return Value{QByteArray(first, info->size), info->type};
}

std::optional<double> SMCReader::value(QStringView key)
{
    const std::optional<Value> answer = read(key);
    if (!answer)
        return std::nullopt;
    return SMCDecoder::decode(answer->bytes, answer->type);
}

void SMCReader::close()
{
    // Waits for an exchange in progress before the connection is dropped. Closing twice does no
    // harm, which matters because the destructor closes too.
    const std::lock_guard lock(m_lock);
    m_connection.reset();
    m_infos.clear();
}

} // namespace kit
