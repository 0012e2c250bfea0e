/*
 * Steps through JSON bytes with a single forward-moving position that all the readers share.
 * begin() enters a container, readKey() and the value readers consume its contents, and
 * nextElement() takes the comma or the closing bracket. Each value must be read or skipped before
 * nextElement(), which otherwise consumes a byte of that value.
 */
#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"

#include <cstring>

namespace kit {

namespace {

bool isWhitespace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool endsBareValue(char c)
{
    return isWhitespace(c) || c == ',' || c == ']' || c == '}';
}

} // namespace

void AIUsageJSONScanner::skipWhitespace()
{
    while (m_position < m_count && isWhitespace(m_bytes[m_position]))
        ++m_position;
}

std::optional<AIUsageJSONScanner::Range> AIUsageJSONScanner::readString()
{
    const qint64 start = m_position + 1;
    qint64 search = start;
    while (search < m_count) {
        const void *found = std::memchr(m_bytes + search, '"', static_cast<std::size_t>(m_count - search));
        if (!found)
            break;
        const qint64 quote = static_cast<const char *>(found) - m_bytes;
        // Only the run of backslashes right before the quote decides whether it is escaped.
        qint64 backslashes = 0;
        for (qint64 at = quote - 1; at >= start && m_bytes[at] == '\\'; --at)
            ++backslashes;
        // An even run is made of escaped backslashes, so the quote closes the string: two
        // backslashes before it end the string, while one escapes the quote and the search goes
        // on.
        if (backslashes % 2 == 0) {
            m_position = quote + 1;
            return Range{start, quote};
        }
        search = quote + 1;
    }
    m_position = m_count;
    return std::nullopt;
}

bool AIUsageJSONScanner::begin(char open, char close)
{
    skipWhitespace();
    if (atEnd())
        return false;
    if (m_bytes[m_position] != open) {
        skipValue();
        return false;
    }
    ++m_position;
    skipWhitespace();
    // Text cut off right after the bracket still counts as entered; the readKey() that follows
    // gives none and ends the caller's loop.
    if (atEnd())
        return true;
    if (m_bytes[m_position] == close) {
        ++m_position;
        return false;
    }
    return true;
}

bool AIUsageJSONScanner::beginObject()
{
    return begin('{', '}');
}

bool AIUsageJSONScanner::beginArray()
{
    return begin('[', ']');
}

std::optional<AIUsageJSONScanner::Range> AIUsageJSONScanner::readKey()
{
    skipWhitespace();
    // The position stays on the byte found here, so a malformed member ends the loop without being
    // consumed.
    if (atEnd() || m_bytes[m_position] != '"')
        return std::nullopt;
    const std::optional<Range> name = readString();
    if (!name)
        return std::nullopt;
    skipWhitespace();
    if (atEnd() || m_bytes[m_position] != ':')
        return std::nullopt;
    ++m_position;
    return name;
}

std::optional<AIUsageJSONScanner::Range> AIUsageJSONScanner::readStringValue()
{
    skipWhitespace();
    if (atEnd())
        return std::nullopt;
    if (m_bytes[m_position] == '"')
        return readString();
    skipValue();
    return std::nullopt;
}

bool AIUsageJSONScanner::skipValue()
{
    skipWhitespace();
    if (atEnd())
        return false;
    const char first = m_bytes[m_position];
    if (first == '"')
        return readString().has_value();
    if (first == '[' || first == '{') {
        qint64 depth = 0;
        while (m_position < m_count) {
            const char c = m_bytes[m_position];
            if (c == '[' || c == '{') {
                ++depth;
            } else if (c == ']' || c == '}') {
                // For [{"a]":1}] the depth goes 1, 2, 1, 0: the bracket inside the string is
                // passed over by readString(), and the last one ends the value.
                if (--depth == 0) {
                    ++m_position;
                    return true;
                }
            } else if (c == '"') {
                if (!readString())
                    return false;
                continue; // readString has moved past the closing quote.
            }
            ++m_position;
        }
        return false;
    }
    // If a comma or closing bracket stands where a value should be, nothing is consumed and the
    // result is still true; nextElement() then takes that byte, so the scan moves on.
    while (m_position < m_count && !endsBareValue(m_bytes[m_position]))
        ++m_position;
    return true;
}

bool AIUsageJSONScanner::nextElement()
{
    skipWhitespace();
    if (atEnd())
        return false;
    // For {"a":1,"b":2} this gives true at the comma and false at the brace, leaving the position
    // just past the object, ready for the enclosing level.
    return m_bytes[m_position++] == ',';
}

} // namespace kit
