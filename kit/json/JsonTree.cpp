/*
 * Turns UTF-8 JSON bytes into a tree of nodes by recursive descent, and looks up object members in
 * that tree. Parsing picks a branch from the first byte of a value; objects and arrays run through
 * one shared loop that calls back into the value reader for their contents. The reading steps
 * share a single cursor into the input and report success as a bool: on failure the cursor stays
 * put and a problem text is kept, and the callers just hand the false upwards. Only the outermost
 * step turns that state into an error with an offset, so a half-built tree is dropped and not
 * returned.
 */
#include "kit/json/JsonTree.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kit::json {

// Searches backwards, so for {"a":1,"a":2} the key a gives 2; the parser keeps both entries. Keys
// are compared byte by byte with the UTF-8 of the document, so a key has to be ASCII to match. A
// member whose value is null still gives a pointer, and a node that is not an object has no
// members and gives nullptr.
const Node *Node::member(QLatin1StringView key) const
{
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        if (it->key == QByteArrayView(key.data(), key.size()))
            return &it->value;
    }
    return nullptr;
}

namespace {

class Parser {
public:
    Parser(QByteArrayView bytes, int maxDepth)
        : m_begin(bytes.data()), m_at(bytes.data()), m_end(bytes.data() + bytes.size()), m_maxDepth(maxDepth)
    {
    }

    // Reads exactly one value with white space allowed around it. Empty input fails in `value`
    // with "unexpected end" at offset 0.
    Result<Node> document()
    {
        Node root;
        skipSpace();
        if (!value(root, 0))
            return std::unexpected(failure());
        skipSpace();
        if (m_at != m_end) {
            m_problem = "garbage after the document";
            return std::unexpected(failure());
        }
        return root;
    }

private:
    Error failure() const
    {
        return Error{Error::Code::notJson, {},
                     QStringLiteral("%1 at offset %2").arg(QLatin1StringView(m_problem)).arg(m_at - m_begin)};
    }

    // Keeps the pointer and not a copy, so `problem` must be a string literal or live as long as
    // the parser. Callers return at once after it, which keeps the innermost problem and leaves
    // `m_at` where `failure` measures the offset.
    bool fail(const char *problem)
    {
        m_problem = problem;
        return false;
    }

    void skipSpace()
    {
        while (m_at < m_end && (*m_at == ' ' || *m_at == '\n' || *m_at == '\r' || *m_at == '\t'))
            ++m_at;
    }

    // Checks only the bytes of the word itself. In `truex` the word matches, and the x is then
    // refused by `sequence` or `document`, which expect something else there.
    bool literal(const char *word, qsizetype length)
    {
        if (m_end - m_at < length || std::memcmp(m_at, word, static_cast<size_t>(length)) != 0)
            return fail("unknown literal");
        m_at += length;
        return true;
    }

    // Expects a freshly made node: `null` and `false` rely on the defaults of Node and set no
    // value of their own. `depth` counts the containers around this value, so only an opening
    // bracket raises it.
    bool value(Node &node, int depth)
    {
        if (m_at == m_end)
            return fail("unexpected end");
        switch (*m_at) {
        case '{':
            return object(node, depth + 1);
        case '[':
            return array(node, depth + 1);
        case '"':
            node.type = Node::Type::string;
            return string(node.text, node.owned);
        case 't':
            node.type = Node::Type::boolean;
            node.boolean = true;
            return literal("true", 4);
        case 'f':
            node.type = Node::Type::boolean;
            return literal("false", 5);
        case 'n':
            return literal("null", 4);
        default:
            return number(node);
        }
    }

    // The shared shape of objects and arrays: entries separated by commas up to `close`.
    template <typename ReadEntry>
    bool sequence(int depth, char close, ReadEntry readEntry)
    {
        // The outermost container has depth 1, so a limit of 512 admits 512 nested containers and
        // refuses the 513th. This also bounds the recursion, and with it the stack used.
        if (depth > m_maxDepth)
            return fail("nested too deeply");
        ++m_at;
        skipSpace();
        // An empty container is accepted only here, before the loop. After a comma the loop
        // demands another entry, so `[1,]` fails when `value` meets the closing bracket.
        if (m_at < m_end && *m_at == close) {
            ++m_at;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!readEntry())
                return false;
            skipSpace();
            if (m_at == m_end)
                return fail("unexpected end");
            if (*m_at == ',') {
                ++m_at;
                continue;
            }
            if (*m_at == close) {
                ++m_at;
                return true;
            }
            return fail(close == '}' ? "expected a comma or a closing brace" : "expected a comma or a closing bracket");
        }
    }

    bool object(Node &node, int depth)
    {
        node.type = Node::Type::object;
        return sequence(depth, '}', [&] {
            if (m_at == m_end || *m_at != '"')
                return fail("expected a key");
            // The reference stays valid while the value is read, because the recursion adds only
            // to vectors inside `member.value` and not to this node's `members`.
            Node::Member &member = node.members.emplace_back();
            if (!string(member.key, member.ownedKey))
                return false;
            skipSpace();
            if (m_at == m_end || *m_at != ':')
                return fail("expected a colon");
            ++m_at;
            skipSpace();
            return value(member.value, depth);
        });
    }

    bool array(Node &node, int depth)
    {
        node.type = Node::Type::array;
        return sequence(depth, ']', [&] { return value(node.elements.emplace_back(), depth); });
    }

    static int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    // Reads four hex digits, most significant first: 20AC grows as 0x2, 0x20, 0x20A, 0x20AC. The
    // cursor moves only once all four are good, so an error points at the first of them.
    bool hex4(char32_t &unit)
    {
        if (m_end - m_at < 4)
            return fail("short unicode escape");
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const int digit = hexDigit(m_at[i]);
            if (digit < 0)
                return fail("bad unicode escape");
            unit = unit * 16 + static_cast<char32_t>(digit);
        }
        m_at += 4;
        return true;
    }

    // Expects a code point up to 0x10FFFF that is no surrogate, which `string` sees to. 0x20AC
    // takes the three-byte branch and becomes E2 82 AC.
    static void appendUtf8(QByteArray &out, char32_t cp)
    {
        if (cp < 0x80) {
            out.append(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.append(static_cast<char>(0xC0 | (cp >> 6)));
            out.append(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.append(static_cast<char>(0xE0 | (cp >> 12)));
            out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.append(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.append(static_cast<char>(0xF0 | (cp >> 18)));
            out.append(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.append(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.append(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }

    // Reads a string; `text` ends up pointing into the input or into `owned`.
    bool string(QByteArrayView &text, QByteArray &owned)
    {
        ++m_at; // opening quote
        const char *start = m_at;
        while (m_at < m_end) {
            // The cast matters: where char is signed, bytes from 0x80 up would be negative and
            // count as control characters below.
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                text = QByteArrayView(start, m_at - start);
                ++m_at;
                return true;
            }
            if (c == '\\')
                break;
            if (c < 0x20)
                return fail("control character in a string");
            ++m_at;
        }
        if (m_at == m_end)
            return fail("unterminated string");

        // Escapes: copy what came so far and decode the rest.
        owned = QByteArray(start, m_at - start);
        while (m_at < m_end) {
            const auto c = static_cast<unsigned char>(*m_at);
            if (c == '"') {
                ++m_at;
                // Set only after the last append, since appending may move the bytes of `owned`.
                // Moving the node later, as when a vector grows, keeps the view good because the
                // QByteArray takes its heap block along.
                text = owned;
                return true;
            }
            if (c < 0x20)
                return fail("control character in a string");
            if (c != '\\') {
                // The checks above leave an ordinary byte here, so the run holds at least one byte
                // and the loop advances. Appending it whole spares an append for each byte.
                const char *run = m_at;
                while (m_at < m_end && *m_at != '"' && *m_at != '\\' && static_cast<unsigned char>(*m_at) >= 0x20)
                    ++m_at;
                owned.append(run, m_at - run);
                continue;
            }
            if (++m_at == m_end)
                return fail("unterminated escape");
            const char escape = *m_at++;
            switch (escape) {
            case '"': owned.append('"'); break;
            case '\\': owned.append('\\'); break;
            case '/': owned.append('/'); break;
            case 'b': owned.append('\b'); break;
            case 'f': owned.append('\f'); break;
            case 'n': owned.append('\n'); break;
            case 'r': owned.append('\r'); break;
            case 't': owned.append('\t'); break;
            case 'u': {
                char32_t unit = 0;
                if (!hex4(unit))
                    return false;
                // A high surrogate needs a second escape of six bytes for its other half. D83D
                // with DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                if (unit >= 0xD800 && unit <= 0xDBFF && m_end - m_at >= 6 && m_at[0] == '\\' && m_at[1] == 'u') {
                    const char *rewind = m_at;
                    m_at += 2;
                    char32_t low = 0;
                    if (!hex4(low))
                        return false;
                    if (low >= 0xDC00 && low <= 0xDFFF) {
                        appendUtf8(owned, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                        break;
                    }
                    m_at = rewind;
                }
                // A lone surrogate cannot be written as UTF-8; it becomes U+FFFD as it would
                // in any Unicode string.
                appendUtf8(owned, (unit >= 0xD800 && unit <= 0xDFFF) ? 0xFFFD : unit);
                break;
            }
            default:
                return fail("unknown escape");
            }
        }
        return fail("unterminated string");
    }

    // Walks the JSON grammar first and converts afterwards, because from_chars alone would take
    // forms that JSON forbids, such as `1.` or `inf`. After a leading 0 no further digit is
    // consumed, so in `012` the 1 is left over and the caller refuses it.
    bool number(Node &node)
    {
        const char *start = m_at;
        bool integral = true;
        if (m_at < m_end && *m_at == '-')
            ++m_at;
        if (m_at == m_end)
            return fail("bad number");
        if (*m_at == '0') {
            ++m_at;
        } else if (*m_at >= '1' && *m_at <= '9') {
            while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
        } else {
            return fail("unexpected character");
        }
        if (m_at < m_end && *m_at == '.') {
            integral = false;
            ++m_at;
            if (m_at == m_end || *m_at < '0' || *m_at > '9')
                return fail("bad number");
            while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
        }
        if (m_at < m_end && (*m_at == 'e' || *m_at == 'E')) {
            integral = false;
            ++m_at;
            if (m_at < m_end && (*m_at == '+' || *m_at == '-'))
                ++m_at;
            if (m_at == m_end || *m_at < '0' || *m_at > '9')
                return fail("bad number");
            while (m_at < m_end && *m_at >= '0' && *m_at <= '9')
                ++m_at;
        }
        // Only the spelling counts: `1.0` and `1e3` become doubles although they are whole.
        // 9223372036854775808 is one too large for qint64 and is kept in `wideInteger`. Larger
        // integers, and negative ones below the qint64 range, fail both conversions and go on as
        // doubles.
        if (integral) {
            qint64 integer = 0;
            const auto [end, error] = std::from_chars(start, m_at, integer);
            if (error == std::errc() && end == m_at) {
                node.type = Node::Type::integer;
                node.integer = integer;
                node.number = static_cast<double>(integer);
                return true;
            }
            // Readers of records see such a number as the double it is close to; a writer that
            // gives the document back keeps its digits.
            quint64 wide = 0;
            const auto [wideEnd, wideError] = std::from_chars(start, m_at, wide);
            if (wideError == std::errc() && wideEnd == m_at) {
                node.type = Node::Type::number;
                node.number = static_cast<double>(wide);
                node.wideInteger = wide;
                return true;
            }
        }
        double number = 0;
        const auto [end, error] = std::from_chars(start, m_at, number);
        if (end != m_at || (error != std::errc() && error != std::errc::result_out_of_range))
            return fail("bad number");
        if (error == std::errc::result_out_of_range) {
            // from_chars leaves the value untouched when it is out of range, which would read
            // 1e400 as 0. A magnitude too large for a double is refused; one too small to tell
            // from zero is zero, as any correctly rounding reader gives.
            if (!isTiny(QByteArrayView(start, m_at - start)))
                return fail("number out of range");
            number = *start == '-' ? -0.0 : 0.0;
        }
        node.type = Node::Type::number;
        node.number = number;
        return true;
    }

    // Whether a well-formed JSON number that did not fit a double lies below 1 in magnitude:
    // its leading digit sits at a negative power of ten.
    static bool isTiny(QByteArrayView number)
    {
        qsizetype i = number.startsWith('-') ? 1 : 0;
        qint64 power = -1; // the power of ten of the first non-zero digit, before the exponent
        qsizetype integerDigits = 0;
        bool seenNonZero = false;
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            // Leading zeros do not count towards the power, so only digits from the first non-zero
            // one on are added up.
            seenNonZero = seenNonZero || number[i] != '0';
            if (seenNonZero)
                ++integerDigits;
        }
        if (integerDigits > 0) {
            power = integerDigits - 1;
        } else if (i < number.size() && number[i] == '.') {
            for (++i; i < number.size() && number[i] == '0'; ++i)
                --power;
            if (i == number.size() || number[i] < '1' || number[i] > '9')
                return true; // all zeros
        } else {
            return true; // zero
        }
        while (i < number.size() && number[i] != 'e' && number[i] != 'E')
            ++i;
        qint64 exponent = 0;
        if (i < number.size()) {
            ++i;
            const bool negative = number[i] == '-';
            if (number[i] == '-' || number[i] == '+')
                ++i;
            // The cap keeps an exponent of many digits from overflowing qint64, while staying far
            // beyond the range of a double.
            for (; i < number.size(); ++i)
                exponent = std::min<qint64>(exponent * 10 + (number[i] - '0'), qint64{1} << 40);
            if (negative)
                exponent = -exponent;
        }
        return power + exponent < 0;
    }

    const char *m_begin;
    // The next byte to read, between `m_begin` and `m_end`. It may equal `m_end`, so each read
    // needs a bounds check first. It moves forward except for the step back in `string`.
    const char *m_at;
    const char *m_end;
    int m_maxDepth;
    const char *m_problem = "";
};

} // namespace

Result<Node> parseTree(QByteArrayView bytes, int maxDepth)
{
    // The parser can go when this returns, since the views in the tree point into `bytes` or into
    // the nodes' own copies and not into the parser.
    Parser parser(bytes, maxDepth);
    return parser.document();
}

} // namespace kit::json
