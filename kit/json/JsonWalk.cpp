#include "kit/json/JsonWalk.h"

#include "kit/json/JsonOnDemand.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace kit::json {

namespace {

Error walkError(const char *problem)
{
    return Error{Error::Code::notJson, {}, QLatin1StringView(problem)};
}

// What simdjson leaves to its reader, checked in one pass before it runs: brackets nested
// deeper than `limit` (the walk recurses once a level), closed before they opened or left open
// (either would end the array the document is read in elsewhere than at its end), and a raw
// control character inside a string, which the standard forbids and simdjson lets through.
const char *structureProblem(QByteArrayView bytes, int limit)
{
    int depth = 0;
    bool inString = false;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const auto c = static_cast<unsigned char>(bytes[at]);
        if (inString) {
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
            else if (c < 0x20)
                return "a control character in a string";
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit)
                return "nested too deep";
        } else if (c == ']' || c == '}') {
            if (--depth < 0)
                return "a bracket closed that was not open";
        }
    }
    if (inString)
        return "an unterminated string";
    if (depth != 0)
        return "a bracket left open";
    return nullptr;
}

// Whether a well-formed JSON number that did not fit a double lies below 1 in magnitude: its
// leading digit sits at a negative power of ten.
bool isTiny(std::string_view number)
{
    size_t i = number.starts_with('-') ? 1 : 0;
    qint64 power = -1; // the power of ten of the first non-zero digit, before the exponent
    qint64 integerDigits = 0;
    bool seenNonZero = false;
    for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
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
        for (; i < number.size(); ++i)
            exponent = std::min<qint64>(exponent * 10 + (number[i] - '0'), qint64{1} << 40);
        if (negative)
            exponent = -exponent;
    }
    return power + exponent < 0;
}

bool isJsonDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number a token stands for, read by the standard's grammar: simdjson reads numbers beyond
// 64 bits as errors and does not keep a wide integer's digits, so the token is read here.
std::optional<WalkedNumber> numberOfToken(std::string_view token)
{
    while (!token.empty() && (token.back() == ' ' || token.back() == '\n' || token.back() == '\r' || token.back() == '\t'))
        token.remove_suffix(1);
    const char *const start = token.data();
    const char *const end = start + token.size();
    const char *at = start;
    bool integral = true;
    if (at < end && *at == '-')
        ++at;
    if (at == end)
        return std::nullopt;
    if (*at == '0')
        ++at;
    else if (*at >= '1' && *at <= '9')
        while (at < end && isJsonDigit(*at))
            ++at;
    else
        return std::nullopt;
    if (at < end && *at == '.') {
        integral = false;
        if (++at == end || !isJsonDigit(*at))
            return std::nullopt;
        while (at < end && isJsonDigit(*at))
            ++at;
    }
    if (at < end && (*at == 'e' || *at == 'E')) {
        integral = false;
        ++at;
        if (at < end && (*at == '+' || *at == '-'))
            ++at;
        if (at == end || !isJsonDigit(*at))
            return std::nullopt;
        while (at < end && isJsonDigit(*at))
            ++at;
    }
    if (at != end)
        return std::nullopt;
    if (integral) {
        qint64 integer = 0;
        if (const auto [stop, error] = std::from_chars(start, end, integer); error == std::errc() && stop == end)
            return WalkedNumber{.kind = WalkedNumber::Kind::integer, .integer = integer, .real = static_cast<double>(integer)};
        // Readers see such a number as the double it is close to; a writer that gives the
        // document back keeps its digits.
        quint64 wide = 0;
        if (const auto [stop, error] = std::from_chars(start, end, wide); error == std::errc() && stop == end)
            return WalkedNumber{.kind = WalkedNumber::Kind::wideInteger, .wide = wide, .real = static_cast<double>(wide)};
    }
    double real = 0;
    const auto [stop, error] = std::from_chars(start, end, real);
    if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range))
        return std::nullopt;
    if (error == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched when it is out of range, which would read 1e400
        // as 0. A magnitude too large for a double is refused; one too small to tell from zero
        // is zero, as any correctly rounding reader gives.
        if (!isTiny(token))
            return std::nullopt;
        real = *start == '-' ? -0.0 : 0.0;
    }
    return WalkedNumber{.kind = WalkedNumber::Kind::real, .real = real};
}

class Walk {
public:
    explicit Walk(DocumentVisitor &visitor) : m_visitor(visitor) {}

    bool value(ondemand::value value)
    {
        ondemand::json_type type{};
        if (value.type().get(type) != simdjson::SUCCESS)
            return fail("unexpected character");
        switch (type) {
        case ondemand::json_type::array: return array(value);
        case ondemand::json_type::object: return object(value);
        case ondemand::json_type::number: {
            const std::optional<WalkedNumber> number = numberOfToken(value.raw_json_token());
            if (!number)
                return fail("bad number");
            m_visitor.number(*number);
            return true;
        }
        case ondemand::json_type::string: {
            std::string_view text;
            if (value.get_string().get(text) != simdjson::SUCCESS)
                return fail("bad string");
            m_visitor.string(text);
            return true;
        }
        case ondemand::json_type::boolean: {
            bool truth = false;
            if (value.get_bool().get(truth) != simdjson::SUCCESS)
                return fail("bad literal");
            m_visitor.boolean(truth);
            return true;
        }
        case ondemand::json_type::null: {
            bool isNull = false;
            if (value.is_null().get(isNull) != simdjson::SUCCESS || !isNull)
                return fail("bad literal");
            m_visitor.null();
            return true;
        }
        }
        return fail("unexpected character");
    }

    const char *problem() const { return m_problem; }

private:
    bool array(ondemand::value value)
    {
        ondemand::array array;
        if (value.get_array().get(array) != simdjson::SUCCESS)
            return fail("bad array");
        m_visitor.beginArray();
        for (auto element : array) {
            ondemand::value item;
            if (std::move(element).get(item) != simdjson::SUCCESS || !this->value(item))
                return fail("bad array");
        }
        m_visitor.endArray();
        return true;
    }

    bool object(ondemand::value value)
    {
        ondemand::object object;
        if (value.get_object().get(object) != simdjson::SUCCESS)
            return fail("bad object");
        m_visitor.beginObject();
        for (auto member : object) {
            ondemand::field field;
            std::string_view key;
            if (std::move(member).get(field) != simdjson::SUCCESS || field.unescaped_key().get(key) != simdjson::SUCCESS)
                return fail("bad object");
            m_visitor.key(key);
            if (!this->value(field.value()))
                return fail("bad object");
        }
        m_visitor.endObject();
        return true;
    }

    bool fail(const char *problem)
    {
        // The innermost problem names the cause; the enclosing ones only pass it on.
        if (m_problem == nullptr)
            m_problem = problem;
        return false;
    }

    DocumentVisitor &m_visitor;
    const char *m_problem = nullptr;
};

} // namespace

Result<void> walkDocument(QByteArrayView bytes, DocumentVisitor &visitor, int maxDepth)
{
    if (const char *problem = structureProblem(bytes, maxDepth))
        return std::unexpected(walkError(problem));
    // The document is read as the one element of an array around it, so a bare number, string
    // or literal reads as any other value does, and bytes after it break the array.
    simdjson::padded_string padded(static_cast<size_t>(bytes.size()) + 2);
    padded.data()[0] = '[';
    if (!bytes.isEmpty())
        std::memcpy(padded.data() + 1, bytes.data(), static_cast<size_t>(bytes.size()));
    padded.data()[bytes.size() + 1] = ']';

    ondemand::parser parser;
    ondemand::document document;
    ondemand::array outer;
    if (parser.iterate(padded).get(document) != simdjson::SUCCESS || document.get_array().get(outer) != simdjson::SUCCESS)
        return std::unexpected(walkError("broken structure"));
    Walk walk(visitor);
    int count = 0;
    for (auto element : outer) {
        ondemand::value value;
        if (std::move(element).get(value) != simdjson::SUCCESS || ++count > 1)
            return std::unexpected(walkError("not one value"));
        if (!walk.value(value))
            return std::unexpected(walkError(walk.problem()));
    }
    // The checks before the walk let no bracket of the document close the array around it, so
    // its end is the end of the bytes.
    if (count != 1)
        return std::unexpected(walkError("not one value"));
    return {};
}

} // namespace kit::json
