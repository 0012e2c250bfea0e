/*
 * Checks how raw HTTP/1.x answers, as bytes read so far, are split into status and body. Each
 * table row asks two separate questions of the same bytes: whether the answer shows its own end,
 * and what response can be read from it. The last test looks one level lower, at the parsed head
 * with its framing and the offset of the body.
 */
#include "kit/widgets/dev/HttpAnswer.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

namespace {

using kit::HttpAnswer::Framing;
using kit::HttpAnswer::Response;

struct AnswerCase {
    const char *name;
    QByteArray answer;
    // True only if the bytes themselves prove the end. A body that runs until the connection
    // closes is therefore false here and still has a response.
    bool complete;
    // Empty when the head is invalid or the framed body is cut short or malformed.
    std::optional<Response> response;
};

class HttpAnswerRead : public testing::TestWithParam<AnswerCase> {};

TEST_P(HttpAnswerRead, FramesTheBody)
{
    const AnswerCase &c = GetParam();
    EXPECT_EQ(kit::HttpAnswer::isComplete(c.answer), c.complete);
    EXPECT_EQ(kit::HttpAnswer::response(c.answer), c.response);
}

// Chunked as the last coding beats Content-Length; with gzip last the body is taken raw until
// close. Chunk sizes are hexadecimal: 1A covers the 26 bytes from ",2" to "]". A trailer leaves
// the answer incomplete, yet its body is decoded. Lengths that are negative, not numeric or too
// large are ignored, so of x, 1 and 2 the 1 counts and "ab" becomes "a". Statuses 101, 204 and 304
// have no body whatever their headers claim.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpAnswerRead,
    testing::Values(
        AnswerCase{"length", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]", true, Response{200, "[]"}},
        AnswerCase{"http10AndSpaces", "HTTP/1.0   200   Very  OK\r\ncontent-length:2\r\n\r\n[]", true, Response{200, "[]"}},
        AnswerCase{"extraBytesDropped", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n[]xyz", true, Response{200, "[]"}},
        AnswerCase{"shortBody", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\n[]", false, std::nullopt},
        AnswerCase{"noBlankLine", "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", false, std::nullopt},
        AnswerCase{"http2", "HTTP/2 200\r\n\r\n", false, std::nullopt},
        AnswerCase{"fourDigitStatus", "HTTP/1.1 2000 OK\r\n\r\n", false, std::nullopt},
        AnswerCase{"signedStatus", "HTTP/1.1 +20 OK\r\n\r\n", false, std::nullopt},
        AnswerCase{"statusOnly", "HTTP/1.1\r\n\r\n", false, std::nullopt},
        AnswerCase{"untilClose", "HTTP/1.1 200 OK\r\n\r\n[1]", false, Response{200, "[1]"}},
        AnswerCase{"negativeLength", "HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nab", false, Response{200, "ab"}},
        AnswerCase{"wordLength", "HTTP/1.1 200 OK\r\nContent-Length: abc\r\n\r\nab", false, Response{200, "ab"}},
        AnswerCase{"hugeLength", "HTTP/1.1 200 OK\r\nContent-Length: 99999999999999999999\r\n\r\nab", false,
                   Response{200, "ab"}},
        AnswerCase{"firstValidLengthCounts", "HTTP/1.1 200 OK\r\nContent-Length: x\r\nContent-Length: 1\r\nContent-Length: 2\r\n\r\nab",
                   true, Response{200, "a"}},
        AnswerCase{"chunkedWithExtensionsAndTrailers",
                   "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip, chunked\r\n\r\n"
                   "2;name=value\r\n[1\r\n1A\r\n,2,3,4,5,6,7,8,9,10,11,12]\r\n0\r\nX-Trailer: yes\r\n\r\n",
                   false, Response{200, "[1,2,3,4,5,6,7,8,9,10,11,12]"}},
        AnswerCase{"chunkedComplete", "HTTP/1.1 200 OK\r\nContent-Length: 10\r\nTRANSFER-ENCODING: Chunked\r\n\r\n2\r\n[]\r\n0\r\n\r\n",
                   true, Response{200, "[]"}},
        AnswerCase{"chunkedNotLast", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked, gzip\r\n\r\n2\r\n[]\r\n0\r\n\r\n",
                   false, Response{200, "2\r\n[]\r\n0\r\n\r\n"}},
        AnswerCase{"chunkWithoutLineEnd", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n2\r\n[]xx0\r\n\r\n", false,
                   std::nullopt},
        AnswerCase{"endsInsideAChunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nff\r\n[]", false, std::nullopt},
        AnswerCase{"negativeChunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n-2\r\n[]\r\n0\r\n\r\n", false,
                   std::nullopt},
        AnswerCase{"hugeChunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7fffffffffffffff\r\n[]\r\n0\r\n\r\n",
                   false, std::nullopt},
        AnswerCase{"informational", "HTTP/1.1 101 Switching\r\nContent-Length: 100\r\n\r\n", true, Response{101, ""}},
        AnswerCase{"noContent", "HTTP/1.1 204 No Content\r\nContent-Length: 100\r\n\r\n", true, Response{204, ""}},
        AnswerCase{"notModified", "HTTP/1.1 304 Not Modified\r\nTransfer-Encoding: chunked\r\n\r\n", true, Response{304, ""}}),
    testenv::caseName);

TEST(HttpAnswer, HeadSaysWhereTheBodyStarts)
{
    const std::optional<kit::HttpAnswer::Head> head = kit::HttpAnswer::head("HTTP/1.1 404 Not Found\r\nX: y\r\n\r\nbody");
    ASSERT_TRUE(head);
    EXPECT_EQ(*head, (kit::HttpAnswer::Head{.status = 404, .framing = Framing::untilClose, .bodyStart = 32}));
}

} // namespace
