/*
 * Checks a scanner that finds the objects of one named top-level array without building a tree,
 * and that gives no answer when the document strays from the plain shape. A shared table of
 * documents is scanned whole, cut in two at each position, and grown byte by byte, and the answers
 * must agree. The last test slides escapes through long strings. The answer refers to the
 * document's own bytes, so the document must outlive it.
 */
#include "kit/json/MemberArrayScanner.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

using kit::json::MemberArray;
using kit::json::MemberArrayScanner;

namespace {

// The result holds views into the document, so callers must not pass a temporary string and use
// the views afterwards.
std::optional<MemberArray> scanWhole(std::string_view document)
{
    MemberArrayScanner scanner("items");
    scanner.scan(document);
    return scanner.result();
}

// Copies the views into strings so that they can be compared with the expected texts.
std::vector<std::string> texts(const MemberArray &array)
{
    return {array.objects.begin(), array.objects.end()};
}

struct Case {
    const char *what;
    std::string document;
    // The objects found, or nothing when the scan must give up.
    std::optional<std::vector<std::string>> objects;
};

// Two tests share this table. It is static, so the documents stay in place while views into them
// are compared.
const std::vector<Case> &cases()
{
    using Objects = std::vector<std::string>;
    // Objects are expected exactly as spelled, so "{ }" keeps its space. A nested "items" does not
    // count, whether it is a key or a string value. An escaped key that a parser would read as
    // "items" gives no answer, and neither does a complete array in a document that is never
    // closed. An empty array, however, is an answer with no objects.
    static const std::vector<Case> all = {
        {"compact", R"({"version":1,"items":[{"a":1},{"b":[2,{"c":3}]}],"pinboards":[]})", Objects{R"({"a":1})", R"({"b":[2,{"c":3}]})"}},
        {"spaced", " \n{ \"items\" :\t[ {\"a\":1} ,\r\n{ } ] , \"x\" : { \"items\" : 5 } }\n ", Objects{R"({"a":1})", "{ }"}},
        {"empty", R"({"items":[],"pinboards":[]})", Objects{}},
        {"strings that look like structure",
         R"({"a":"}\"]","items":[{"t":"{[\"}]\\","u":"\\"},{"t":"items"}],"b":"\\\"items\":["})",
         Objects{R"({"t":"{[\"}]\\","u":"\\"})", R"({"t":"items"})"}},
        {"last member", R"({"pinboards":[{"items":[1]}],"items":[{"a":[]}]})", Objects{R"({"a":[]})"}},
        {"named twice", R"({"items":[{"a":1}],"items":[]})", std::nullopt},
        {"absent", R"({"version":1,"pinboards":[{"items":[{}]}]})", std::nullopt},
        {"a key written with an escape", R"({"\u0069tems":[{}]})", std::nullopt},
        {"the value not an array", R"({"items":{"a":[{}]}})", std::nullopt},
        {"a string element", R"({"items":[{},"x"]})", std::nullopt},
        {"a number element", R"({"items":[1]})", std::nullopt},
        {"an array element", R"({"items":[[{}]]})", std::nullopt},
        {"a comma too many", R"({"items":[{},]})", std::nullopt},
        {"a comma first", R"({"items":[,{}]})", std::nullopt},
        {"a comma missing", R"({"items":[{} {}]})", std::nullopt},
        {"brackets that do not pair", R"({"items":[{"a":[1}]}]})", std::nullopt},
        {"a top-level array", R"([{"items":[{}]}])", std::nullopt},
        {"a string left open", R"({"items":[{}],"a":"x)", std::nullopt},
        {"never closed", R"({"items":[{}],"a":[1)", std::nullopt},
        {"two colons", R"({"items"::[{}]})", std::nullopt},
        {"nesting too deep", R"({"items":[{"a":)" + std::string(1100, '[') + std::string(1100, ']') + "}]}", std::nullopt},
    };
    return all;
}

TEST(MemberArrayScanner, FindsTheObjectsOfThePlainShapeAndGivesUpOnAnyOther)
{
    for (const Case &c : cases()) {
        const auto found = scanWhole(c.document);
        ASSERT_EQ(found.has_value(), c.objects.has_value()) << c.what;
        if (!found)
            continue;
        EXPECT_EQ(texts(*found), *c.objects) << c.what;
        // Both open and close are offsets of the brackets themselves, not of the positions beside
        // them.
        EXPECT_EQ(c.document[found->open], '[') << c.what;
        EXPECT_EQ(c.document[found->close], ']') << c.what;
        // The views must lie inside the document's buffer; equal text held elsewhere would not do.
        for (std::string_view object : found->objects)
            EXPECT_TRUE(object.data() >= c.document.data() && object.data() + object.size() <= c.document.data() + c.document.size());
    }
}

// The document may come in pieces that end anywhere (inside a key, between a backslash and what
// it escapes): the answer is the one for the whole document.
TEST(MemberArrayScanner, AnswersTheSameWhereverThePiecesEnd)
{
    for (const Case &c : cases()) {
        const auto whole = scanWhole(c.document);
        // Both ends are included: a cut at 0 scans an empty piece first, and a cut at the full
        // size scans the finished document twice.
        for (std::size_t cut = 0; cut <= c.document.size(); ++cut) {
            MemberArrayScanner scanner("items");
            const std::string_view document(c.document);
            scanner.scan(document.substr(0, cut));
            // Each call passes the document from its start, not just the new bytes, and the same
            // scanner carries on from the earlier piece.
            scanner.scan(document);
            const auto pieces = scanner.result();
            ASSERT_EQ(pieces.has_value(), whole.has_value()) << c.what << " cut at " << cut;
            if (whole) {
                EXPECT_EQ(texts(*pieces), texts(*whole)) << c.what << " cut at " << cut;
            }
        }
        MemberArrayScanner byteByByte("items");
        // Growing from nothing by one byte makes a single scanner stop and resume at each
        // position, where the loop above resumes only once.
        for (std::size_t length = 0; length <= c.document.size(); ++length)
            byteByByte.scan(std::string_view(c.document).substr(0, length));
        const auto bytes = byteByByte.result();
        ASSERT_EQ(bytes.has_value(), whole.has_value()) << c.what;
        if (whole) {
            EXPECT_EQ(texts(*bytes), texts(*whole)) << c.what;
        }
    }
}

// Long strings are passed sixteen bytes at a time: a quote or backslash at any place of a run is
// still seen.
TEST(MemberArrayScanner, SeesQuotesAndBackslashesAnywhereInLongStrings)
{
    // The filler is always 40 characters, so only the token's place changes. At 15 its first
    // character is the sixteenth of the text and its second the seventeenth, so an escape can fall
    // across two runs.
    for (std::size_t at = 0; at < 40; ++at) {
        // The tokens are an escaped quote, an escaped backslash, and an escaped quote between
        // braces that must not count as structure.
        for (const std::string token : {R"(\")", R"(\\)", R"(}\"{)"}) {
            const std::string text = std::string(at, 'a') + token + std::string(40 - at, 'b');
            const std::string object = R"({"t":")" + text + R"("})";
            // The object stands twice because the second is found intact only if the end of the
            // first one's string was recognised.
            const std::string document = R"({"items":[)" + object + "," + object + "]}";
            const auto found = scanWhole(document);
            ASSERT_TRUE(found.has_value()) << text;
            EXPECT_EQ(texts(*found), (std::vector<std::string>{object, object})) << text;
        }
    }
}

} // namespace
