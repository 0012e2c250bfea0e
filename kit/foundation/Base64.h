#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <optional>

namespace kit {

// Writes `bytes` as Base64 (standard alphabet, padded) at `out`, which has room for
// (size + 2) / 3 * 4 characters, and gives the end of what it wrote.
char *base64Encode(QByteArrayView bytes, char *out);

// The length of the bytes Base64 text of this length and end padding decodes to, or nothing
// when its length is not a multiple of four. Its characters are not checked.
std::optional<qsizetype> base64DecodedSize(QByteArrayView text);

// Strict Base64: the standard alphabet, a length that is a multiple of four, and "=" only
// as one or two padding characters at the end. Anything else gives nothing.
std::optional<QByteArray> base64Decode(QStringView text);
// The same for text already held as bytes (ASCII or UTF-8).
std::optional<QByteArray> base64Decode(QByteArrayView text);
// The same into `out`, which keeps the memory it has when that is enough: for a reader that
// decodes many values one after another into one buffer. False for text that is not Base64, and
// `out` then holds nothing of use.
bool base64DecodeInto(QByteArrayView text, QByteArray &out);

} // namespace kit
