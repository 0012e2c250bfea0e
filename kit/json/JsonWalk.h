#pragma once

#include "kit/json/Json.h"

#include <QByteArrayView>

#include <string_view>

// Reads a whole document in its own order, member by member and element by element, for a
// reader that gives the document back (formatting, minifying) and so must see every member, a
// key that repeats and each number's digits as written. simdjson's On-Demand parser reads it;
// nothing is built in between. Records read through ObjectReader (Json.h) or the On-Demand codecs
// (JsonOnDemand.h) instead.
namespace kit::json {

// A number as written: a whole number that fits 64 bits keeps its exact value, any other is
// the nearest double (one too small to tell from zero is zero; one too large for a double
// fails the document, never reads as zero or infinity).
struct WalkedNumber {
    enum class Kind { integer, wideInteger, real };
    Kind kind = Kind::integer;
    qint64 integer = 0; // `integer`
    quint64 wide = 0;   // `wideInteger`: above the largest qint64
    double real = 0;    // `real`
};

// What a walk meets, in the document's order. The texts are UTF-8 with their escapes undone,
// valid only during the call.
class DocumentVisitor {
public:
    virtual ~DocumentVisitor() = default;
    virtual void null() = 0;
    virtual void boolean(bool value) = 0;
    virtual void number(const WalkedNumber &value) = 0;
    virtual void string(std::string_view text) = 0;
    virtual void beginArray() = 0;
    virtual void endArray() = 0;
    virtual void beginObject() = 0;
    virtual void key(std::string_view text) = 0;
    virtual void endObject() = 0;
};

// Walks one complete document strictly (RFC 8259: no trailing commas, comments, leading zeros
// or bytes after the value), nesting at most `maxDepth` deep. A document that is not one is
// `notJson`, possibly after the visitor met a part of it: the visitor's work is then dropped.
Result<void> walkDocument(QByteArrayView bytes, DocumentVisitor &visitor, int maxDepth = 512);

} // namespace kit::json
