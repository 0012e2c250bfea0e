#include "kit/json/JsonOnDemand.h"

#include "kit/concurrency/BlockTeam.h"
#include "kit/foundation/Base64.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kit::json {

Error onDemandError(simdjson::error_code code, const char *expected)
{
    if (code == simdjson::INCORRECT_TYPE)
        return wrongType(expected);
    return Error{Error::Code::notJson, {}, QString::fromUtf8(simdjson::error_message(code))};
}

namespace {

// Where strings with escapes are unescaped: one buffer per thread, reused from string to string
// and let go after each document, so a load never grows a second copy of the document's text.
std::string &scratchText()
{
    thread_local std::string scratch;
    return scratch;
}

// What the live `LeaveBytesInDocument` of this thread, or of the thread that started this helper,
// says.
thread_local const LeaveBytesInDocument::Where *leaveIn = nullptr;

// The place of a string value's Base64 text in the document it may be left in, when it is long
// and plain enough to be left there. The value is not consumed, so that one that is not left
// can still be read the ordinary way.
std::optional<PackedBytes> leftInDocument(ondemand::value &value, const LeaveBytesInDocument::Where &where)
{
    std::string_view token = value.raw_json_token();
    // The token runs from its opening quote to the next token, with the blanks before it.
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    if (token.size() < 2 || token.front() != '"' || token.back() != '"')
        return std::nullopt;
    const std::string_view text = token.substr(1, token.size() - 2);
    const auto length = static_cast<qsizetype>(text.size());
    const std::optional<qsizetype> size = base64DecodedSize(QByteArrayView(text.data(), length));
    if (length < LeaveBytesInDocument::shortestLeft || !size)
        return std::nullopt;
    const char *begin = where.text.data();
    if (text.data() < begin || text.data() + text.size() > begin + where.text.size())
        return std::nullopt;
    // An escape would make the text on disk differ from the value: such a value is decoded.
    if (std::memchr(text.data(), '\\', text.size()) != nullptr)
        return std::nullopt;
    return PackedBytes::inDocument(where.document, text.data() - begin, length, *size);
}

// Where packed forms are decoded before they are packed, kept and let go like the text scratch.
QByteArray &scratchBytes()
{
    thread_local QByteArray scratch;
    return scratch;
}

void appendUtf8(std::string &out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

char16_t *appendUtf16(char16_t *out, char32_t code)
{
    if (code < 0x10000) {
        *out++ = static_cast<char16_t>(code);
    } else {
        *out++ = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
        *out++ = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    }
    return out;
}

// The four hexadecimal digits of a \u escape at `at`, or nothing.
std::optional<char32_t> hexQuad(std::string_view text, std::size_t at)
{
    if (at + 4 > text.size())
        return std::nullopt;
    char32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) {
        const char c = text[i];
        const int digit = c >= '0' && c <= '9' ? c - '0'
                        : c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                               : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
}

// What a one-letter escape ("\\n") stands for, or nothing for a letter that is no escape.
std::optional<char> simpleEscape(char letter)
{
    switch (letter) {
    case '"': return '"';
    case '\\': return '\\';
    case '/': return '/';
    case 'b': return '\b';
    case 'f': return '\f';
    case 'n': return '\n';
    case 'r': return '\r';
    case 't': return '\t';
    default: return std::nullopt;
    }
}

// The character of a \u escape whose digits start at `at`, a surrogate pair written as two
// escapes read whole. A lone surrogate cannot travel as UTF-8 and becomes U+FFFD, as the writer
// writes it. Gives where the escape ends, or nothing.
std::optional<std::size_t> unicodeEscape(std::string_view text, std::size_t at, char32_t &code)
{
    const std::optional<char32_t> high = hexQuad(text, at);
    if (!high)
        return std::nullopt;
    at += 4;
    code = *high;
    if (code >= 0xD800 && code < 0xDC00) {
        const std::optional<char32_t> low = text.substr(at, 2) == "\\u" ? hexQuad(text, at + 2) : std::nullopt;
        if (low && *low >= 0xDC00 && *low < 0xE000) {
            code = 0x10000 + ((code - 0xD800) << 10) + (*low - 0xDC00);
            return at + 6;
        }
        code = 0xFFFD;
    } else if (code >= 0xDC00 && code < 0xE000) {
        code = 0xFFFD;
    }
    return at;
}

// Unescapes the inside of a JSON string into `out`.
bool unescape(std::string_view text, std::string &out)
{
    out.clear();
    for (std::size_t at = 0;;) {
        const std::size_t slash = text.find('\\', at);
        out.append(text.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        if (slash == std::string_view::npos)
            return true;
        if (slash + 1 >= text.size())
            return false;
        at = slash + 2;
        if (text[slash + 1] == 'u') {
            char32_t code = 0;
            const std::optional<std::size_t> after = unicodeEscape(text, at, code);
            if (!after)
                return false;
            appendUtf8(out, code);
            at = *after;
        } else if (const std::optional<char> plain = simpleEscape(text[slash + 1])) {
            out += *plain;
        } else {
            return false;
        }
    }
}

// The inside of a string value as the document holds it, escapes and all.
Result<std::string_view> rawStringInside(ondemand::value &value, const char *expected)
{
    std::string_view raw = value.raw_json_token();
    while (!raw.empty() && (raw.back() == ' ' || raw.back() == '\n' || raw.back() == '\r' || raw.back() == '\t'))
        raw.remove_suffix(1);
    // The token runs to the next structural character, so a string's ends are its quotes.
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"')
        return std::unexpected(raw.empty() || raw.front() == '"' ? Error{Error::Code::notJson, {}, QStringLiteral("a broken string")}
                                                                 : wrongType(expected));
    return raw.substr(1, raw.size() - 2);
}

const Error badEscape{Error::Code::notJson, {}, QStringLiteral("a bad escape in a string")};

// Copies the bytes at the start of [in, end) that are plain ASCII other than a backslash to `out`
// as UTF-16, sixteen at a time; gives how many. Up to sixteen units past them may be overwritten:
// the caller's room holds a unit for every byte of the text.
std::size_t widenPlainAscii([[maybe_unused]] const char *in, [[maybe_unused]] std::size_t size,
                            [[maybe_unused]] char16_t *out)
{
    std::size_t copied = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i backslash = _mm_set1_epi8('\\');
    while (size - copied >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(in + copied));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + copied), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + copied + 8), _mm_unpackhi_epi8(bytes, zero));
        const auto special = static_cast<unsigned>(_mm_movemask_epi8(bytes) | _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, backslash)));
        if (special != 0)
            return copied + static_cast<std::size_t>(std::countr_zero(special));
        copied += 16;
    }
#endif
    return copied;
}

// Decodes the inside of a JSON string straight into UTF-16, unescaping on the way; `out` has room
// for a unit per byte. The document's UTF-8 was checked when it was opened, so the sequences are
// whole and valid here. Gives the end of what it wrote, or nothing at a bad escape.
std::optional<char16_t *> decodeString(std::string_view text, char16_t *out)
{
    const char *const data = text.data();
    const std::size_t size = text.size();
    for (std::size_t at = 0; at < size;) {
        const std::size_t plain = widenPlainAscii(data + at, size - at, out);
        at += plain;
        out += plain;
        if (at == size)
            break;
        const auto lead = static_cast<unsigned char>(data[at]);
        const auto next = [&](std::size_t offset) { return char32_t(static_cast<unsigned char>(data[at + offset]) & 0x3F); };
        if (lead < 0x80) {
            if (lead != '\\') {
                *out++ = lead;
                ++at;
                continue;
            }
            if (at + 1 >= size)
                return std::nullopt;
            const char letter = data[at + 1];
            at += 2;
            if (letter == 'u') {
                char32_t code = 0;
                const std::optional<std::size_t> after = unicodeEscape(text, at, code);
                if (!after)
                    return std::nullopt;
                out = appendUtf16(out, code);
                at = *after;
            } else if (const std::optional<char> escaped = simpleEscape(letter)) {
                *out++ = static_cast<char16_t>(*escaped);
            } else {
                return std::nullopt;
            }
        } else if (lead < 0xE0) {
            *out++ = static_cast<char16_t>((char32_t(lead & 0x1F) << 6) | next(1));
            at += 2;
        } else if (lead < 0xF0) {
            *out++ = static_cast<char16_t>((char32_t(lead & 0x0F) << 12) | (next(1) << 6) | next(2));
            at += 3;
        } else {
            out = appendUtf16(out, (char32_t(lead & 0x07) << 18) | (next(1) << 12) | (next(2) << 6) | next(3));
            at += 4;
        }
    }
    return out;
}

} // namespace

// A string is read from the document as it stands: its UTF-8 was checked when the document was
// opened. One without escapes is used in place; one with escapes is unescaped into a scratch
// buffer rather than simdjson's own, which would grow by as much as the document's text.
Result<std::string_view> readOnDemandText(ondemand::value &value, const char *expected)
{
    const Result<std::string_view> inner = rawStringInside(value, expected);
    if (!inner)
        return inner;
    if (inner->find('\\') == std::string_view::npos)
        return *inner;
    std::string &scratch = scratchText();
    if (!unescape(*inner, scratch))
        return std::unexpected(badEscape);
    return std::string_view(scratch);
}

ondemand::parser &onDemandSliceParser()
{
    thread_local ondemand::parser parser;
    return parser;
}

void releaseOnDemandScratch()
{
    std::string().swap(scratchText());
    QByteArray().swap(scratchBytes());
    onDemandSliceParser() = ondemand::parser{};
}

// Texts are most of a history: decoded and unescaped in one pass from the document into the
// string, with no copy in between.
Result<QString> OnDemandCodec<QString>::read(ondemand::value &value)
{
    const Result<std::string_view> inner = rawStringInside(value, "a string");
    if (!inner)
        return std::unexpected(inner.error());
    QString text(static_cast<qsizetype>(inner->size()), Qt::Uninitialized);
    char16_t *const begin = reinterpret_cast<char16_t *>(text.data());
    const std::optional<char16_t *> end = decodeString(*inner, begin);
    if (!end)
        return std::unexpected(badEscape);
    text.truncate(*end - begin);
    return text;
}

Result<bool> OnDemandCodec<bool>::read(ondemand::value &value)
{
    bool flag = false;
    if (const auto code = value.get_bool().get(flag))
        return std::unexpected(onDemandError(code, "true or false"));
    return flag;
}

Result<double> OnDemandCodec<double>::read(ondemand::value &value)
{
    double number = 0;
    // A number beyond a double is an error here, never infinity or 0.
    if (const auto code = value.get_double().get(number))
        return std::unexpected(onDemandError(code, "a number"));
    return number;
}

Result<qint64> OnDemandCodec<qint64>::read(ondemand::value &value)
{
    int64_t whole = 0;
    const auto code = value.get_int64().get(whole);
    if (!code)
        return static_cast<qint64>(whole);
    if (code != simdjson::INCORRECT_TYPE && code != simdjson::NUMBER_OUT_OF_RANGE)
        return std::unexpected(onDemandError(code, "an integer"));
    // A number written with a fraction or exponent counts only when it is a whole number that
    // fits, as it does when read through Qt's own JSON values.
    double number = 0;
    if (const auto doubleCode = value.get_double().get(number))
        return std::unexpected(onDemandError(doubleCode, "an integer"));
    if (std::trunc(number) != number || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return std::unexpected(wrongType("an integer"));
    return static_cast<qint64>(number);
}

Result<QUuid> OnDemandCodec<QUuid>::read(ondemand::value &value)
{
    const Result<std::string_view> text = readOnDemandText(value, "a UUID string");
    if (!text)
        return std::unexpected(text.error());
    if (const std::optional<QUuid> uuid = uuidFromText(QString::fromLatin1(text->data(), static_cast<qsizetype>(text->size()))))
        return *uuid;
    return std::unexpected(badValue(QStringLiteral("not a UUID")));
}

Result<QByteArray> OnDemandCodec<QByteArray>::read(ondemand::value &value)
{
    const Result<std::string_view> text = readOnDemandText(value, "a Base64 string");
    if (!text)
        return std::unexpected(text.error());
    if (std::optional<QByteArray> bytes = base64Decode(QByteArrayView(text->data(), static_cast<qsizetype>(text->size()))))
        return std::move(*bytes);
    return std::unexpected(badValue(QStringLiteral("not valid Base64")));
}

// The document's UTF-8 is the compact text's own form: an unescaped string is copied as it lies.
Result<CompactText> OnDemandCodec<CompactText>::read(ondemand::value &value)
{
    const Result<std::string_view> text = readOnDemandText(value, "a string");
    if (!text)
        return std::unexpected(text.error());
    return CompactText::fromUtf8(QByteArray(text->data(), static_cast<qsizetype>(text->size())));
}

// Packed forms are decoded into one buffer reused from value to value, and only what is kept
// (the packed form, usually a third of the bytes) is allocated for each: a history's thousands of
// long RTF and HTML forms would otherwise each take and touch a fresh buffer of their full size.
//
// Within a `LeaveBytesInDocument`, long forms are neither decoded nor packed: only their place is kept.
Result<PackedBytes> OnDemandCodec<PackedBytes>::read(ondemand::value &value)
{
    if (leaveIn) {
        if (std::optional<PackedBytes> left = leftInDocument(value, *leaveIn))
            return std::move(*left);
    }
    const Result<std::string_view> text = readOnDemandText(value, "a Base64 string");
    if (!text)
        return std::unexpected(text.error());
    QByteArray &bytes = scratchBytes();
    if (!base64DecodeInto(QByteArrayView(text->data(), static_cast<qsizetype>(text->size())), bytes))
        return std::unexpected(badValue(QStringLiteral("not valid Base64")));
    return PackedBytes(QByteArrayView(bytes));
}

Result<Date> OnDemandCodec<Date>::read(ondemand::value &value)
{
    double seconds = 0;
    if (const auto code = value.get_double().get(seconds))
        return std::unexpected(onDemandError(code, "a date (number of seconds)"));
    if (!std::isfinite(seconds))
        return std::unexpected(badValue(QStringLiteral("not a finite date")));
    return Date{seconds};
}

Result<std::vector<std::string_view>> onDemandObjectSlices(ondemand::value &value)
{
    ondemand::array array;
    if (const auto code = value.get_array().get(array))
        return std::unexpected(onDemandError(code, "an array"));
    std::vector<std::string_view> slices;
    qsizetype index = 0;
    for (auto slot : array) {
        // Skipping an object walks only its structure, never the bytes of its strings.
        ondemand::object object;
        std::string_view slice;
        auto code = slot.get_object().get(object);
        if (!code)
            code = object.raw_json().get(slice);
        if (code)
            return std::unexpected(onDemandError(code, "an object").within(u'[' + QString::number(index) + u']'));
        slices.push_back(slice);
        ++index;
    }
    return slices;
}

void runOnDemandBlocks(qsizetype blocks, const std::function<void(qsizetype)> &block)
{
    if (blocks <= 1) {
        for (qsizetype index = 0; index < blocks; ++index)
            block(index);
        return;
    }
    // A chunked list is a whole history, read once while everything waits for it. The helpers
    // leave bytes in the document the caller leaves them in.
    const LeaveBytesInDocument::Where *const callerLeavesIn = leaveIn;
    BlockTeam team(BlockTeam::everyCoreHelpers());
    team.run(blocks, [&](qsizetype index) {
        const LeaveBytesInDocument::Where *const own = std::exchange(leaveIn, callerLeavesIn);
        block(index);
        leaveIn = own;
    });
}

LeaveBytesInDocument::LeaveBytesInDocument(std::shared_ptr<const ReadableDocument> document, QByteArrayView text)
    : m_where{std::move(document), text}
    , m_previous(std::exchange(leaveIn, &m_where))
{
}

LeaveBytesInDocument::~LeaveBytesInDocument()
{
    leaveIn = m_previous;
}

bool OnDemandReader::find(QLatin1StringView key, ondemand::value &value)
{
    m_absent = false;
    const auto code = m_object.find_field_unordered(std::string_view(key.data(), static_cast<std::size_t>(key.size())))
                          .get(value);
    if (code == simdjson::NO_SUCH_FIELD) {
        m_absent = true;
        return true;
    }
    if (code) {
        m_error = onDemandError(code, "a value").within(QString(key));
        return false;
    }
    bool isNull = false;
    if (const auto nullCode = value.is_null().get(isNull)) {
        m_error = onDemandError(nullCode, "a value").within(QString(key));
        return false;
    }
    m_absent = isNull;
    return true;
}

Result<ondemand::document> openOnDemand(ondemand::parser &parser, PaddedBytes bytes)
{
    ondemand::document document;
    const simdjson::padded_string_view view(bytes.data, bytes.size, bytes.capacity);
    if (bytes.capacity < bytes.size + simdjson::SIMDJSON_PADDING)
        return std::unexpected(Error{Error::Code::notJson, {}, QStringLiteral("the bytes have no room to be read")});
    if (const auto code = parser.iterate(view).get(document))
        return std::unexpected(onDemandError(code, "a document"));
    return document;
}

} // namespace kit::json
