#include "kit/foundation/JsonStream.h"

#include <array>
#include <charconv>
#include <cmath>

namespace kit::json {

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

// Converts straight into the output's spare room: one pass, no temporary copy.
void StreamWriter::appendUtf8(QStringView text)
{
    if (text.isEmpty())
        return;
    const qsizetype used = m_out.size();
    const qsizetype room = m_encoder.requiredSpace(text.size());
    if (m_out.capacity() < used + room)
        m_out.reserve(std::max(used + room, m_out.capacity() * 2));
    m_out.resize(used + room);
    char *end = m_encoder.appendToBuffer(m_out.data() + used, text);
    m_out.resize(end - m_out.constData());
}

void StreamWriter::key(QLatin1StringView name)
{
    beforeValue();
    m_out.append('"');
    m_out.append(name.data(), name.size());
    m_out.append("\":");
    m_afterKey = true;
}

void StreamWriter::string(QStringView text)
{
    beforeValue();
    m_out.append('"');
    static constexpr char hex[] = "0123456789abcdef";
    const QChar *data = text.data();
    const qsizetype size = text.size();
    qsizetype runStart = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = data[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        // Flush the plain run before the character that needs an escape.
        appendUtf8(text.sliced(runStart, i - runStart));
        runStart = i + 1;
        switch (c) {
        case u'"': m_out.append("\\\""); break;
        case u'\\': m_out.append("\\\\"); break;
        case u'\n': m_out.append("\\n"); break;
        case u'\r': m_out.append("\\r"); break;
        case u'\t': m_out.append("\\t"); break;
        case u'\b': m_out.append("\\b"); break;
        case u'\f': m_out.append("\\f"); break;
        default: {
            const char escape[] = {'\\', 'u', '0', '0', hex[(c >> 4) & 0xF], hex[c & 0xF]};
            m_out.append(escape, sizeof escape);
        }
        }
    }
    appendUtf8(text.sliced(runStart));
    m_out.append('"');
}

void StreamWriter::base64(const QByteArray &bytes)
{
    beforeValue();
    // Encoded straight into the output: a temporary copy of long RTF or HTML data would cost
    // as much again as the encoding itself.
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    const qsizetype used = m_out.size();
    const qsizetype encoded = (size + 2) / 3 * 4;
    if (m_out.capacity() < used + encoded + 2)
        m_out.reserve(std::max(used + encoded + 2, m_out.capacity() * 2));
    m_out.resize(used + encoded + 2);
    char *out = m_out.data() + used;
    *out++ = '"';
    qsizetype i = 0;
    for (; i + 3 <= size; i += 3) {
        const unsigned triple = (unsigned(in[i]) << 16) | (unsigned(in[i + 1]) << 8) | in[i + 2];
        out[0] = alphabet[(triple >> 18) & 0x3F];
        out[1] = alphabet[(triple >> 12) & 0x3F];
        out[2] = alphabet[(triple >> 6) & 0x3F];
        out[3] = alphabet[triple & 0x3F];
        out += 4;
    }
    if (const qsizetype rest = size - i; rest > 0) {
        const unsigned triple = (unsigned(in[i]) << 16) | (rest == 2 ? unsigned(in[i + 1]) << 8 : 0u);
        out[0] = alphabet[(triple >> 18) & 0x3F];
        out[1] = alphabet[(triple >> 12) & 0x3F];
        out[2] = rest == 2 ? alphabet[(triple >> 6) & 0x3F] : '=';
        out[3] = '=';
        out += 4;
    }
    *out = '"';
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
