#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringView>

#include <optional>

namespace kit {

// Strict Base64: the standard alphabet, a length that is a multiple of four, and "=" only
// as one or two padding characters at the end. Anything else gives nothing.
std::optional<QByteArray> base64Decode(QStringView text);
// The same for text already held as bytes (ASCII or UTF-8).
std::optional<QByteArray> base64Decode(QByteArrayView text);

} // namespace kit
