#pragma once

#include "core/records/store/VaviKey.h"
#include "core/records/store/VaviStoreError.h"

#include <QByteArray>
#include <QStringView>

#include <array>
#include <expected>
#include <functional>
#include <memory>

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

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
    static constexpr qsizetype headerLength = 1 + nonceLength;
    static constexpr qsizetype overhead = headerLength + tagLength;

    // Seals a plaintext that arrives in pieces, so a large one never exists twice: the header
    // (format byte and nonce) first, then each piece encrypted as it comes, then the tag. The
    // bytes are the same as `seal` gives for the whole plaintext.
    class Stream {
    public:
        static std::expected<Stream, VaviStoreError> begin(QStringView context, const VaviKey &key);
        Stream(Stream &&) noexcept;
        Stream &operator=(Stream &&) noexcept;
        ~Stream();

        // The first bytes of the sealed form.
        QByteArrayView header() const { return QByteArrayView(m_header.data(), headerLength); }
        // Encrypts `length` bytes from `input` to `output`, which may be the same place.
        std::expected<void, VaviStoreError> update(const char *input, char *output, qsizetype length);
        // The tag, the last bytes of the sealed form. An empty plaintext is `badFormat`: its box
        // could never be opened.
        std::expected<std::array<char, tagLength>, VaviStoreError> finish();

    private:
        struct CipherFree {
            void operator()(EVP_CIPHER_CTX *cipher) const;
        };
        Stream() = default;
        std::unique_ptr<EVP_CIPHER_CTX, CipherFree> m_cipher;
        std::array<char, headerLength> m_header{};
        qsizetype m_sealed = 0;
    };

    using Nonce = std::array<char, nonceLength>;
    // The nonce of a box whose shape `open` accepted; opening it in place leaves it as it was.
    static Nonce nonceOf(QByteArrayView sealed);

    // An empty plaintext is `badFormat`: its box could never be opened.
    static std::expected<QByteArray, VaviStoreError> seal(QByteArrayView plaintext, QStringView context,
                                                          const VaviKey &key);
    // Checks the format byte and the length before anything else; a box that does not
    // authenticate under this key and context is `cannotOpen`.
    static std::expected<QByteArray, VaviStoreError> open(QByteArrayView sealed, QStringView context,
                                                          const VaviKey &key);
    // `open` without a second buffer: the plaintext is decrypted over the ciphertext, and the view
    // points into `sealed`. Nothing is returned before the tag has been checked; on failure the
    // bytes of `sealed` are of no further use.
    // `opened`, when given, is shown as the decryption goes the plaintext from the view's start
    // decrypted so far. They are not authenticated until this returns the view: only work
    // that is thrown away unless it does may read them (finding a document's structure, say).
    static std::expected<QByteArrayView, VaviStoreError>
    openInPlace(QByteArray &sealed, QStringView context, const VaviKey &key,
                const std::function<void(QByteArrayView)> &opened = {});
};

} // namespace vavi
