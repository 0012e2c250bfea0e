/*
 * Hashes bytes through Qt and spells digests in hex, pure ASCII that Latin-1 decodes unchanged.
 */
#include "kit/json/Sha256.h"

#include <QCryptographicHash>

namespace kit {

QString sha256Hex(QByteArrayView digest)
{
    return QString::fromLatin1(digest.toByteArray().toHex());
}

QString sha256HexOf(QByteArrayView bytes)
{
    return sha256Hex(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

} // namespace kit
