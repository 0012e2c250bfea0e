#pragma once

#include "kit/json/Json.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <utility>
#include <vector>

// A small, fast JSON tree for large documents read once into records. Strings stay as
// UTF-8 bytes (views into the parsed buffer where no escape forced a copy), so a record
// converts each string exactly once, straight into its field.
namespace kit::json {

struct Node {
    enum class Type : unsigned char { null, boolean, integer, number, string, array, object };

    Type type = Type::null;
    bool boolean = false;
    qint64 integer = 0;   // for `integer`
    double number = 0;    // for `integer` and `number`
    // A whole `number` above the largest qint64 that still fits 64 bits, exactly as written.
    std::optional<quint64> wideInteger;
    QByteArrayView text;  // UTF-8 for `string`; points into `owned` or the parsed buffer
    QByteArray owned;
    std::vector<Node> elements;
    struct Member;
    std::vector<Member> members;

    bool isNull() const { return type == Type::null; }
    // The member with this key (the last one when a key repeats), or nothing.
    const Node *member(QLatin1StringView key) const;
};

struct Node::Member {
    QByteArrayView key; // points into the parsed buffer or into `ownedKey`
    QByteArray ownedKey;
    Node value;
};

// Parses a complete document strictly (RFC 8259): no trailing commas, comments or bytes after
// the value, nesting at most `maxDepth` deep. The tree refers to `bytes`, which must outlive it.
Result<Node> parseTree(QByteArrayView bytes, int maxDepth = 512);

} // namespace kit::json
