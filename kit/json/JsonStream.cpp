#include "kit/json/JsonStream.h"

#include "kit/foundation/Base64.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit::json {

namespace {

// A string is converted in blocks of this many UTF-16 units, each given room for its worst case.
constexpr qsizetype escapeBlockUnits = 4096;
// The worst case of one unit: a control character written as \u00XX. (A non-BMP character is
// two units and four bytes; any other unit is at most three.)
constexpr qsizetype maxBytesPerUnit = 6;

// Copies the units at the start of [in, end) that stand for themselves in a JSON string (printable
// ASCII other than the quote and the backslash) to `out`, eight at a time; gives how many it
// copied. The caller takes the rest one by one. Up to eight bytes past what it copied may be
// overwritten: the caller's room holds several bytes a unit.
qsizetype copyPlainAscii([[maybe_unused]] const char16_t *in, [[maybe_unused]] const char16_t *end,
                         [[maybe_unused]] char *out)
{
    qsizetype copied = 0;
#if defined(__SSE2__)
    const __m128i belowSpace = _mm_set1_epi16(0x20);
    const __m128i lastAscii = _mm_set1_epi16(0x7F);
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    while (end - in - copied >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + copied));
        // Signed comparisons: a unit from 0x8000 up counts as negative, so as below a space.
        const __m128i special = _mm_or_si128(
            _mm_or_si128(_mm_cmplt_epi16(units, belowSpace), _mm_cmpgt_epi16(units, lastAscii)),
            _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)));
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + copied), _mm_packus_epi16(units, units));
        // Two mask bits a unit: the plain units before the first special one are copied.
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special)); mask != 0)
            return copied + std::countr_zero(mask) / 2;
        copied += 8;
    }
#endif
    return copied;
}

// Writes an ASCII character JSON does not allow as it is (a quote, a backslash or a control
// character) as its escape; gives the end of what it wrote, at most six bytes.
char *escapeAscii(char16_t c, char *out)
{
    static constexpr char hex[] = "0123456789abcdef";
    *out++ = '\\';
    switch (c) {
    case u'"': *out++ = '"'; break;
    case u'\\': *out++ = '\\'; break;
    case u'\n': *out++ = 'n'; break;
    case u'\r': *out++ = 'r'; break;
    case u'\t': *out++ = 't'; break;
    case u'\b': *out++ = 'b'; break;
    case u'\f': *out++ = 'f'; break;
    default:
        *out++ = 'u';
        *out++ = '0';
        *out++ = '0';
        *out++ = hex[(c >> 4) & 0xF];
        *out++ = hex[c & 0xF];
    }
    return out;
}

// The length of the start of [in, end) that a JSON string holds as it is: anything but a quote,
// a backslash and the control characters. UTF-8's lead and continuation bytes are all above them.
qsizetype plainUtf8Run(const char *in, const char *end)
{
    qsizetype plain = 0;
#if defined(__SSE2__)
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    while (end - in - plain >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + plain));
        // Unsigned: a byte is a control character when the larger of it and 0x1F is 0x1F.
        const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(_mm_max_epu8(bytes, lastControl), lastControl),
                                             _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        if (const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(special)); mask != 0)
            return plain + std::countr_zero(mask);
        plain += 16;
    }
#endif
    while (in + plain < end) {
        const auto byte = static_cast<unsigned char>(in[plain]);
        if (byte < 0x20 || byte == '"' || byte == '\\')
            break;
        ++plain;
    }
    return plain;
}

// Writes the units of [in, blockEnd) as the inside of a JSON string in UTF-8, escaping what JSON
// requires, and gives the end of what it wrote (at most `maxBytesPerUnit` bytes a unit). A
// surrogate pair split by `blockEnd` is read whole (up to `end`) and its low half skipped by
// the next block. A lone surrogate cannot travel as UTF-8 and is written as U+FFFD, as Qt's own
// encoder writes it.
char *escapeUtf8(const char16_t *&in, const char16_t *blockEnd, const char16_t *end, char *out)
{
    while (in < blockEnd) {
        const qsizetype plain = copyPlainAscii(in, blockEnd, out);
        in += plain;
        out += plain;
        if (in == blockEnd)
            break;
        const char16_t c = *in++;
        if (c < 0x80) {
            if (c >= 0x20 && c != u'"' && c != u'\\') {
                *out++ = static_cast<char>(c);
                continue;
            }
            out = escapeAscii(c, out);
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c >= 0xE000) {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0xDC00 && in < end && *in >= 0xDC00 && *in < 0xE000) {
            const char32_t code = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(*in++) - 0xDC00);
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = '\xEF';
            *out++ = '\xBF';
            *out++ = '\xBD';
        }
    }
    return out;
}

} // namespace

StreamWriter::StreamWriter(qsizetype expectedSize)
{
    if (expectedSize > 0)
        m_out.reserve(expectedSize);
}

StreamWriter::StreamWriter(QByteArray buffer, qsizetype chunkSize, Sink sink)
    : m_out(std::move(buffer)), m_sink(std::move(sink)), m_chunkSize(chunkSize)
{
    // Emptied by size only, so the allocation stays for reuse.
    m_out.resize(0);
    if (m_out.capacity() < chunkSize)
        m_out.reserve(chunkSize + chunkSize / 4);
}

void StreamWriter::drain()
{
    m_drained += m_out.size();
    if (!m_sinkFailed && !m_sink(m_out))
        m_sinkFailed = true;
    m_out.resize(0);
}

bool StreamWriter::finish()
{
    if (m_sink && !m_out.isEmpty())
        drain();
    return !m_sinkFailed;
}

void StreamWriter::beforeValue()
{
    if (m_sink && m_out.size() >= m_chunkSize)
        drain();
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_firstInLevel.empty()) {
        if (!m_firstInLevel.back())
            m_out.append(',');
        m_firstInLevel.back() = false;
    }
}

void StreamWriter::beginObject()
{
    beforeValue();
    m_out.append('{');
    m_firstInLevel.push_back(true);
}

void StreamWriter::endObject()
{
    m_firstInLevel.pop_back();
    m_out.append('}');
}

void StreamWriter::beginArray()
{
    beforeValue();
    m_out.append('[');
    m_firstInLevel.push_back(true);
}

void StreamWriter::endArray()
{
    m_firstInLevel.pop_back();
    m_out.append(']');
}

void StreamWriter::key(QStringView name)
{
    string(name);
    m_out.append(':');
    m_afterKey = true;
}

void StreamWriter::key(QLatin1StringView name)
{
    beforeValue();
    m_out.append('"');
    m_out.append(name.data(), name.size());
    m_out.append("\":");
    m_afterKey = true;
}

char *StreamWriter::roomFor(qsizetype bytes)
{
    const qsizetype used = m_out.size();
    if (m_out.capacity() < used + bytes)
        m_out.reserve(std::max(used + bytes, m_out.capacity() * 2));
    m_out.resize(used + bytes);
    return m_out.data() + used;
}

void StreamWriter::string(QStringView text)
{
    beforeValue();
    m_out.append('"');
    const char16_t *in = text.utf16();
    const char16_t *const end = in + text.size();
    while (in < end) {
        // Converted in blocks, each into room for its worst case (a control character's \u00XX
        // is 6 bytes a unit), so a long text never asks for room many times its size.
        const qsizetype units = std::min<qsizetype>(end - in, escapeBlockUnits);
        char *const start = roomFor(units * maxBytesPerUnit);
        const char *written = escapeUtf8(in, in + units, end, start);
        m_out.truncate(m_out.size() - units * maxBytesPerUnit + (written - start));
    }
    m_out.append('"');
}

void StreamWriter::utf8String(QByteArrayView text)
{
    beforeValue();
    m_out.append('"');
    const char *in = text.data();
    const char *const end = in + text.size();
    while (in < end) {
        const qsizetype plain = plainUtf8Run(in, end);
        m_out.append(in, plain);
        in += plain;
        if (in == end)
            break;
        char *const start = roomFor(maxBytesPerUnit);
        const char *written = escapeAscii(static_cast<unsigned char>(*in++), start);
        m_out.truncate(m_out.size() - maxBytesPerUnit + (written - start));
    }
    m_out.append('"');
}

void StreamWriter::base64(const QByteArray &bytes)
{
    beforeValue();
    // Encoded straight into the output: a temporary copy of long RTF or HTML data would cost
    // as much again as the encoding itself.
    const qsizetype size = bytes.size();
    char *out = roomFor((size + 2) / 3 * 4 + 2);
    *out++ = '"';
    out = base64Encode(bytes, out);
    *out = '"';
}

void StreamWriter::leftBytes(const PackedBytes &bytes)
{
    const std::optional<QByteArray> text = bytes.documentText();
    if (!text)
        return missingValue();
    beforeValue();
    char *out = roomFor(text->size() + 2);
    *out++ = '"';
    std::memcpy(out, text->data(), static_cast<std::size_t>(text->size()));
    out[text->size()] = '"';
    if (m_leftBytesPlaces)
        m_leftBytesPlaces->push_back({bytes, m_drained + (out - m_out.constData())});
}

void StreamWriter::missingValue()
{
    m_failed = true;
    null();
}

void StreamWriter::number(double value)
{
    beforeValue();
    if (!std::isfinite(value)) {
        m_failed = true;
        m_out.append("null");
        return;
    }
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    m_out.append(buffer.data(), result.ptr - buffer.data());
}

void StreamWriter::integer(qint64 value)
{
    beforeValue();
    std::array<char, 24> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    m_out.append(buffer.data(), result.ptr - buffer.data());
}

void StreamWriter::boolean(bool value)
{
    beforeValue();
    m_out.append(value ? "true" : "false");
}

void StreamWriter::null()
{
    beforeValue();
    m_out.append("null");
}

} // namespace kit::json
