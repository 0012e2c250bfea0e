#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Percent and Base64 coding of a copy's text. Decoding gives nothing for text that is not
// well-formed or does not stand for UTF-8.
namespace vavi {

// Whether every percent sign starts an escape of two hexadecimal digits (either case).
bool hasWellFormedEscapes(QStringView text);

// Every UTF-8 byte outside the letters, digits and -._~!$'()*,;:@ as %XX (upper-case hex).
QString urlEncoded(QStringView text);
// Each %XX replaced by its byte; nothing for a stray percent sign or bytes that are not UTF-8.
// A plus sign stays a plus sign.
std::optional<QString> urlDecoded(QStringView text);
// The UTF-8 bytes in padded standard Base64 on one line.
QString base64Encoded(QStringView text);
// Standard or URL-safe Base64, padding optional, trimmed at both ends; nothing for any other
// character (a line break inside included) or bytes that are not UTF-8.
std::optional<QString> base64Decoded(QStringView text);

} // namespace vavi
