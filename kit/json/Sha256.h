#pragma once

#include <QByteArrayView>
#include <QString>

namespace kit {

// A SHA-256 digest (32 bytes) as 64 lowercase hexadecimal digits, two per byte, in order.
QString sha256Hex(QByteArrayView digest);

// The SHA-256 of the bytes in that form.
QString sha256HexOf(QByteArrayView bytes);

} // namespace kit
