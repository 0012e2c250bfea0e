#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace kit {

// Just enough HTTP/1.x to read one answer of the container engine's socket: its head, how its
// body is framed, whether it is complete, and its body. Every rule is defensive; an answer that
// is not plainly well formed gives none.
namespace HttpAnswer {

enum class Framing {
    length,     // exactly `length` bytes
    chunked,    // chunked transfer coding
    untilClose, // everything up to the end of the connection
};

struct Head {
    int status = 0;
    Framing framing = Framing::untilClose;
    qint64 length = 0;
    // Where the body begins: just after the first blank line.
    qsizetype bodyStart = 0;

    friend bool operator==(const Head &, const Head &) = default;
};

struct Response {
    int status = 0;
    QByteArray body;

    friend bool operator==(const Response &, const Response &) = default;
};

std::optional<Head> head(QByteArrayView answer);
// Whether the answer can be read without waiting for the connection to close.
bool isComplete(QByteArrayView answer);
std::optional<Response> response(QByteArrayView answer);
// The data of a chunked body; none when it is broken or ends early. Trailers are not read.
std::optional<QByteArray> dechunk(QByteArrayView body);

} // namespace HttpAnswer

} // namespace kit
