#include "kit/json/MemberArrayScanner.h"

#include <bit>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit::json {

namespace {

// As deep as the document reader follows; a document nested deeper fails there anyway.
constexpr std::size_t deepest = 1024;

// What an escaped quote or backslash outside a string is to the structure: part of a value
// that is neither a string nor an object nor an array.
constexpr char strayByte = '?';

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The offset of the next quote or backslash in [from, end), or `end`. Most of a history is the
// inside of long strings (texts, Base64), which this passes sixteen bytes at a time.
std::size_t nextQuoteOrBackslash(const char *data, std::size_t from, std::size_t end)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    for (; from + 16 <= end; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + from));
        const auto found = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash))));
        if (found != 0)
            return from + static_cast<std::size_t>(std::countr_zero(found));
    }
#endif
    for (; from < end; ++from) {
        if (data[from] == '"' || data[from] == '\\')
            return from;
    }
    return end;
}

} // namespace

MemberArrayScanner::MemberArrayScanner(std::string_view member)
    : m_member(member)
{
}

void MemberArrayScanner::scan(std::string_view readable)
{
    const char *data = readable.data();
    const std::size_t end = readable.size();
    std::size_t at = m_scanned;
    while (at < end && !settled()) {
        if (!m_inString) {
            // Outside strings a backslash is a stray byte of a value, as a letter would be; but
            // the document reader takes it for an escape wherever it stands, so a quote (or a
            // backslash) behind it is another such byte and opens no string.
            const bool escaped = std::exchange(m_escaped, false);
            if (escaped && (data[at] == '"' || data[at] == '\\')) {
                structural(readable, at, strayByte);
            } else {
                m_escaped = data[at] == '\\';
                structural(readable, at, data[at]);
            }
            ++at;
            continue;
        }
        if (m_escaped) {
            m_escaped = false;
            ++at;
            continue;
        }
        at = nextQuoteOrBackslash(data, at, end);
        if (at == end)
            break;
        if (data[at] == '\\') {
            m_escaped = true;
            ++at;
            continue;
        }
        m_inString = false;
        if (m_inKey) {
            m_inKey = false;
            // Keys are compared as written, escapes and all, as the document reader finds them.
            if (readable.substr(m_stringStart + 1, at - m_stringStart - 1) == m_member) {
                m_keyMatched = true;
                if (++m_matches > 1)
                    giveUp();
            }
        }
        ++at;
    }
    m_scanned = at;
}

// One byte outside any string, `c`, at `at`.
void MemberArrayScanner::structural(std::string_view readable, std::size_t at, char c)
{
    if (isSpace(c))
        return;
    const std::size_t depth = m_open.size();
    if (depth == 0) {
        if (c != '{')
            return giveUp();
        m_open.push_back(c);
        m_expectKey = true;
        return;
    }
    // The member's array, at its own level, holds objects separated by commas and nothing else.
    if (depth == 2
        && (m_array == ArrayPlace::first || m_array == ArrayPlace::afterComma || m_array == ArrayPlace::afterElement)) {
        switch (c) {
        case '{':
            if (m_array == ArrayPlace::afterElement)
                return giveUp();
            m_elementStart = at;
            m_open.push_back(c);
            return;
        case ',':
            if (m_array != ArrayPlace::afterElement)
                return giveUp();
            m_array = ArrayPlace::afterComma;
            return;
        case ']':
            if (m_array == ArrayPlace::afterComma)
                return giveUp();
            m_found.close = at;
            m_array = ArrayPlace::closed;
            m_open.pop_back();
            return;
        default:
            return giveUp();
        }
    }
    if (depth == 1 && m_awaitValue) {
        m_awaitValue = false;
        if (m_keyMatched) {
            m_keyMatched = false;
            if (c != '[')
                return giveUp();
            m_found.open = at;
            m_array = ArrayPlace::first;
        }
    }
    switch (c) {
    case '"':
        m_inString = true;
        m_stringStart = at;
        if (depth == 1 && m_expectKey) {
            m_expectKey = false;
            m_inKey = true;
        }
        return;
    case ':':
        if (depth == 1)
            m_awaitValue = true;
        return;
    case ',':
        if (depth == 1)
            m_expectKey = true;
        return;
    case '{':
    case '[':
        if (depth >= deepest)
            return giveUp();
        m_open.push_back(c);
        return;
    case '}':
    case ']':
        if (m_open.back() != (c == '}' ? '{' : '['))
            return giveUp();
        m_open.pop_back();
        if (depth == 3 && m_array != ArrayPlace::outside && m_array != ArrayPlace::closed) {
            m_found.objects.push_back(readable.substr(m_elementStart, at + 1 - m_elementStart));
            m_array = ArrayPlace::afterElement;
        }
        if (depth == 1)
            m_topClosed = true;
        return;
    default:
        return;
    }
}

std::optional<MemberArray> MemberArrayScanner::result() const
{
    if (m_gaveUp || !m_topClosed || m_array != ArrayPlace::closed || m_matches != 1)
        return std::nullopt;
    return m_found;
}

} // namespace kit::json
