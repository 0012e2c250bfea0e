#pragma once

#include "core/records/VaviKey.h"
#include "core/records/VaviStoreError.h"

#include <QByteArray>
#include <QStringView>

#include <expected>

namespace vavi {

// The sealed form of every file of the history store: the format byte 0x01, then an AES-256-GCM
// box of a 12-byte random nonce, the ciphertext and a 16-byte tag. The context text (what the
// file is, and for images which entry) is authenticated but not stored, so a file copied over
// another role or another entry fails to open.
class VaviSealedBox {
public:
    static constexpr char formatByte = 0x01;
    static constexpr qsizetype nonceLength = 12;
    static constexpr qsizetype tagLength = 16;
    static constexpr qsizetype overhead = 1 + nonceLength + tagLength;

    // An empty plaintext is `badFormat`: its box could never be opened.
    static std::expected<QByteArray, VaviStoreError> seal(QByteArrayView plaintext, QStringView context,
                                                          const VaviKey &key);
    // Checks the format byte and the length before anything else; a box that does not
    // authenticate under this key and context is `cannotOpen`.
    static std::expected<QByteArray, VaviStoreError> open(QByteArrayView sealed, QStringView context,
                                                          const VaviKey &key);
};

} // namespace vavi
