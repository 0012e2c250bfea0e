#pragma once

#include <QByteArray>

#include <optional>

namespace kit {

// A document that can be read again after it was parsed, at any place and from any thread: the
// file a large document was loaded from, kept open, so that long values in it need not be held
// in memory until someone asks for them.
class ReadableDocument {
public:
    virtual ~ReadableDocument() = default;

    // The `length` bytes from `at`, or nothing when they cannot be read.
    virtual std::optional<QByteArray> read(qsizetype at, qsizetype length) const = 0;
};

} // namespace kit
