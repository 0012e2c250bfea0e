#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit::json {

// Where the array of one member of a document's top-level object lies, and the JSON text of
// each of its elements, all objects, pointing into the document.
struct MemberArray {
    std::size_t open = 0;  // the offset of its '['
    std::size_t close = 0; // the offset of its ']'
    std::vector<std::string_view> objects;
};

// Finds the array of objects that one member of a document's top-level object holds, reading the
// document from the front as more of it becomes readable. A long document (the history) can so be
// scanned while its end is still being decrypted, and its objects read in parallel afterwards,
// with no pass over the whole of it in between.
//
// The scan finds structure only: it reads no value and checks no character of a string. It gives
// up on anything but the plain shape (the top level not an object, the member absent, named twice
// or holding anything but an array of objects, brackets that do not pair, nesting deeper than a
// reader would follow, a document that does not end), and the document is then read the general
// way, which reports what is wrong with it.
class MemberArrayScanner {
public:
    explicit MemberArrayScanner(std::string_view member);

    // Scans on to the end of `readable`, the document's first bytes: every call passes the same
    // start and at least as many bytes as the call before. Bytes after them are never read.
    void scan(std::string_view readable);
    // True once more bytes would change nothing: the top-level object has closed, or the scan
    // gave up.
    bool settled() const { return m_gaveUp || m_topClosed; }
    // The member's array, after the whole document was scanned; nothing when it has not the shape.
    std::optional<MemberArray> result() const;

private:
    enum class ArrayPlace { outside, first, afterComma, afterElement, closed };

    void structural(std::string_view readable, std::size_t at, char c);
    void giveUp() { m_gaveUp = true; }

    std::string m_member;
    std::size_t m_scanned = 0;
    // Open brackets, outermost first.
    std::string m_open;
    bool m_inString = false;
    bool m_escaped = false;
    std::size_t m_stringStart = 0;
    // At the top level: whether a string there would be a key, whether that key was the
    // member's, and whether a value is awaited after a colon.
    bool m_expectKey = false;
    bool m_inKey = false;
    bool m_keyMatched = false;
    bool m_awaitValue = false;
    int m_matches = 0;
    ArrayPlace m_array = ArrayPlace::outside;
    std::size_t m_elementStart = 0;
    MemberArray m_found;
    bool m_topClosed = false;
    bool m_gaveUp = false;
};

} // namespace kit::json
