#include "core/records/VaviSealedBox.h"

#include <QRandomGenerator>

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>

namespace vavi {

namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX *context) const { EVP_CIPHER_CTX_free(context); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// OpenSSL counts in int; large documents go through in pieces.
constexpr qsizetype chunkLength = 1 << 28;

enum class Direction { encrypt, decrypt };

bool start(EVP_CIPHER_CTX *cipher, Direction direction, const VaviKey &key, const unsigned char *nonce,
           const QByteArray &context)
{
    const int mode = direction == Direction::encrypt ? 1 : 0;
    if (EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, mode) != 1)
        return false;
    if (EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_IVLEN, VaviSealedBox::nonceLength, nullptr) != 1)
        return false;
    if (EVP_CipherInit_ex(cipher, nullptr, nullptr, key.bytes.data(), nonce, mode) != 1)
        return false;
    int ignored = 0;
    return context.isEmpty()
        || EVP_CipherUpdate(cipher, nullptr, &ignored, reinterpret_cast<const unsigned char *>(context.constData()),
                            static_cast<int>(context.size()))
        == 1;
}

bool transform(EVP_CIPHER_CTX *cipher, const char *input, qsizetype length, char *output)
{
    for (qsizetype done = 0; done < length;) {
        const qsizetype piece = std::min(chunkLength, length - done);
        int written = 0;
        if (EVP_CipherUpdate(cipher, reinterpret_cast<unsigned char *>(output + done), &written,
                             reinterpret_cast<const unsigned char *>(input + done), static_cast<int>(piece))
                != 1
            || written != piece)
            return false;
        done += piece;
    }
    return true;
}

} // namespace

std::expected<QByteArray, VaviStoreError> VaviSealedBox::seal(QByteArrayView plaintext, QStringView context,
                                                               const VaviKey &key)
{
    // A sealed empty plaintext is 29 bytes that nobody can open again; refuse it here.
    if (plaintext.isEmpty())
        return std::unexpected(VaviStoreError::badFormat());
    const QByteArray associated = context.toUtf8();
    if (associated.size() > std::numeric_limits<int>::max())
        return std::unexpected(VaviStoreError::badFormat());

    QByteArray sealed(overhead + plaintext.size(), Qt::Uninitialized);
    sealed[0] = formatByte;
    // A fresh nonce for every seal, from the system's cryptographic random source.
    std::array<quint32, nonceLength / 4> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::memcpy(sealed.data() + 1, words.data(), nonceLength);

    const CipherContext cipher(EVP_CIPHER_CTX_new());
    char *body = sealed.data() + 1 + nonceLength;
    int finalLength = 0;
    if (!cipher
        || !start(cipher.get(), Direction::encrypt, key, reinterpret_cast<const unsigned char *>(sealed.constData() + 1),
                  associated)
        || !transform(cipher.get(), plaintext.data(), plaintext.size(), body)
        || EVP_CipherFinal_ex(cipher.get(), reinterpret_cast<unsigned char *>(body + plaintext.size()), &finalLength)
            != 1
        || finalLength != 0
        || EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_GET_TAG, tagLength, body + plaintext.size()) != 1)
        return std::unexpected(VaviStoreError::badFormat());
    return sealed;
}

std::expected<QByteArray, VaviStoreError> VaviSealedBox::open(QByteArrayView sealed, QStringView context,
                                                               const VaviKey &key)
{
    if (sealed.isEmpty() || sealed.front() != formatByte)
        return std::unexpected(VaviStoreError::badFormat());
    // A box must carry at least one byte of ciphertext.
    if (sealed.size() < overhead + 1)
        return std::unexpected(VaviStoreError::badFormat());
    const QByteArray associated = context.toUtf8();
    if (associated.size() > std::numeric_limits<int>::max())
        return std::unexpected(VaviStoreError::cannotOpen());

    const char *nonce = sealed.data() + 1;
    const char *body = nonce + nonceLength;
    const qsizetype bodyLength = sealed.size() - overhead;
    std::array<char, tagLength> tag{};
    std::memcpy(tag.data(), body + bodyLength, tagLength);

    QByteArray plaintext(bodyLength, Qt::Uninitialized);
    const CipherContext cipher(EVP_CIPHER_CTX_new());
    int finalLength = 0;
    std::array<unsigned char, tagLength> finalBlock{};
    if (!cipher
        || !start(cipher.get(), Direction::decrypt, key, reinterpret_cast<const unsigned char *>(nonce), associated)
        || !transform(cipher.get(), body, bodyLength, plaintext.data())
        || EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, tagLength, tag.data()) != 1
        || EVP_CipherFinal_ex(cipher.get(), finalBlock.data(), &finalLength) != 1)
        return std::unexpected(VaviStoreError::cannotOpen());
    return plaintext;
}

} // namespace vavi
