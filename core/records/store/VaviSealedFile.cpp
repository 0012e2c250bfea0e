#include "core/records/store/VaviSealedFile.h"

#include "kit/files/PrivateFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstring>
#include <limits>
#include <memory>

namespace vavi {

namespace {

constexpr qsizetype blockLength = 16;

} // namespace

VaviSealedFile::VaviSealedFile(kit::FileDescriptor file, const VaviSealedBox::Nonce &nonce, qsizetype plaintextLength,
                               const VaviKey &key)
    : m_file(std::move(file))
    , m_nonce(nonce)
    , m_plaintextLength(plaintextLength)
    , m_key(key)
{
}

VaviSealedFile::~VaviSealedFile()
{
    OPENSSL_cleanse(m_key.bytes.data(), m_key.bytes.size());
}

// GCM encrypts the plaintext in counter mode: its block i is XORed with the cipher of the nonce
// followed by the 32-bit big-endian counter i + 2 (1 is the tag's). So a part is decrypted with
// plain AES-CTR from its first block's counter on. GCM's counter wraps within its 32 bits where
// CTR's would carry into the nonce; a part that would reach that far (64 GiB in) is refused.
std::optional<QByteArray> VaviSealedFile::read(qsizetype at, qsizetype length) const
{
    if (at < 0 || length < 0 || at > m_plaintextLength || length > m_plaintextLength - at)
        return std::nullopt;
    if (length == 0)
        return QByteArray();
    const qsizetype firstBlock = at / blockLength;
    const qsizetype skip = at % blockLength;
    if ((at + length) / blockLength + 2 > static_cast<qsizetype>(std::numeric_limits<quint32>::max()))
        return std::nullopt;

    QByteArray bytes(skip + length, Qt::Uninitialized);
    if (!kit::readAllFromDescriptorAt(m_file.get(), bytes.data(), bytes.size(), VaviSealedBox::headerLength + firstBlock * blockLength))
        return std::nullopt;

    std::array<unsigned char, blockLength> counter{};
    std::memcpy(counter.data(), m_nonce.data(), m_nonce.size());
    const auto count = static_cast<quint32>(firstBlock + 2);
    counter[12] = static_cast<unsigned char>(count >> 24);
    counter[13] = static_cast<unsigned char>(count >> 16);
    counter[14] = static_cast<unsigned char>(count >> 8);
    counter[15] = static_cast<unsigned char>(count);

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 &EVP_CIPHER_CTX_free);
    if (!cipher || EVP_DecryptInit_ex(cipher.get(), EVP_aes_256_ctr(), nullptr, m_key.bytes.data(), counter.data()) != 1)
        return std::nullopt;
    auto *data = reinterpret_cast<unsigned char *>(bytes.data());
    for (qsizetype done = 0; done < bytes.size();) {
        const int piece = static_cast<int>(std::min<qsizetype>(bytes.size() - done, 1 << 30));
        int written = 0;
        if (EVP_DecryptUpdate(cipher.get(), data + done, &written, data + done, piece) != 1 || written != piece)
            return std::nullopt;
        done += piece;
    }
    bytes.remove(0, skip);
    return bytes;
}

} // namespace vavi
