#pragma once

#include <QtGlobal>

#include <optional>
#include <string_view>

namespace kit {

// A cursor over the raw bytes of one JSON text (a line of a transcript or a whole document)
// for readers that want a handful of members out of large files other programs write. It
// never decodes or allocates: member names and string values come back as byte ranges of the
// text with their escapes as written, and every value nobody asks for is stepped over by
// counting brackets. Nothing fails with an error; malformed or cut-off text ends a scan
// through absent and false results, and every operation keeps 0 <= position <= count, so
// nothing is read outside the bytes. Nesting is counted in a number, not by recursion, and
// every step moves forward, so no input can exhaust the stack or make a loop of the calling
// pattern run forever:
//
//   if (scanner.beginObject()) {
//       while (const auto key = scanner.readKey()) {
//           if (scanner.text(*key) == "usage") { … } else if (!scanner.skipValue()) break;
//           if (!scanner.nextElement()) break;
//       }
//   }
class AIUsageJSONScanner {
public:
    // [start, end) into the scanned bytes, between a string's quotes.
    struct Range {
        qint64 start = 0;
        qint64 end = 0;
        qint64 size() const { return end - start; }
        friend bool operator==(Range, Range) = default;
    };

    // The bytes stay the caller's, alive and unchanged while the scan runs. A negative count
    // scans nothing.
    AIUsageJSONScanner(const char *bytes, qint64 count) : m_bytes(bytes), m_count(count > 0 && bytes ? count : 0) {}
    explicit AIUsageJSONScanner(std::string_view text) : AIUsageJSONScanner(text.data(), static_cast<qint64>(text.size())) {}

    qint64 position() const { return m_position; }
    qint64 count() const { return m_count; }
    bool atEnd() const { return m_position >= m_count; }
    const char *bytes() const { return m_bytes; }
    // The bytes of a range this scanner returned.
    std::string_view text(Range range) const
    {
        return {m_bytes + range.start, static_cast<std::size_t>(range.size())};
    }

    // Past spaces, tabs, line feeds and carriage returns (no other byte is whitespace).
    void skipWhitespace();
    // Enters an object: true when the caller should read members. Anything else standing there
    // is stepped over, and an empty object is consumed whole, both giving false.
    bool beginObject();
    bool beginArray();
    // A member name and the colon after it; none (the position on the offending byte) when
    // no name or no colon stands there.
    std::optional<Range> readKey();
    // A string value; any other value is stepped over and gives none.
    std::optional<Range> readStringValue();
    // Steps over one value of any kind; false when the text ends inside it. Bracket kinds are
    // not paired, and brackets inside strings do not count.
    bool skipValue();
    // Consumes the byte after a member or element, whatever it is: true when it was a comma.
    bool nextElement();
    // A string whose opening quote is at the position (not checked). An unterminated string
    // consumes the rest of the text and gives none.
    std::optional<Range> readString();

private:
    bool begin(char open, char close);

    const char *m_bytes = nullptr;
    qint64 m_count = 0;
    qint64 m_position = 0;
};

} // namespace kit
