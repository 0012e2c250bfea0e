/*
 * Encrypts byte buffers with AES-256-GCM through OpenSSL's EVP interface and opens them again.
 * Sealing runs through a Stream, whose calls must come in the order begin, update, finish: begin
 * draws the nonce and feeds in the context, update encrypts and counts bytes, and finish yields
 * the tag and ends the stream. The one-shot seal is that same sequence into a single buffer. Both
 * ways of opening check the shape and then decrypt, differing in where the plaintext lands.
 * Sealing and opening share one cipher setup and one piecewise loop, so the two directions cannot
 * drift apart.
 */
#include "core/records/store/VaviSealedBox.h"

#include <QRandomGenerator>

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace vavi {

namespace {

// OpenSSL counts in int; large documents go through in pieces.
constexpr qsizetype pieceLength = 1 << 28;
// Pieces whose progress is told: small enough that a reader following the decryption reads
// what it has just written while it is still in the cache, large enough to cost nothing.
constexpr qsizetype toldPieceLength = 1 << 20;

enum class Direction { encrypt, decrypt };

// Leaves the cipher ready for the body, with the context already authenticated. Callers must have
// checked that the context's size fits an int, since it is cast below.
bool start(EVP_CIPHER_CTX *cipher, Direction direction, const VaviKey &key, const unsigned char *nonce,
           const QByteArray &context)
{
    const int mode = direction == Direction::encrypt ? 1 : 0;
    // The algorithm is chosen without key or nonce, because the nonce length has to be set on a
    // chosen cipher before the nonce itself is handed over.
    if (EVP_CipherInit_ex(cipher, EVP_aes_256_gcm(), nullptr, nullptr, nullptr, mode) != 1)
        return false;
    if (EVP_CIPHER_CTX_ctrl(cipher, EVP_CTRL_GCM_SET_IVLEN, VaviSealedBox::nonceLength, nullptr) != 1)
        return false;
    // A null cipher here keeps the algorithm and nonce length set above.
    if (EVP_CipherInit_ex(cipher, nullptr, nullptr, key.bytes.data(), nonce, mode) != 1)
        return false;
    int ignored = 0;
    // With a null output, EVP takes the bytes as associated data: they count towards the tag but
    // produce no ciphertext. An empty context skips the call.
    return context.isEmpty()
        || EVP_CipherUpdate(cipher, nullptr, &ignored, reinterpret_cast<const unsigned char *>(context.constData()),
                            static_cast<int>(context.size()))
        == 1;
}

// GCM is a stream cipher: every byte in gives one byte out, and the output may be the input.
// `done`, when given, is shown the output written so far after each piece.
bool transform(EVP_CIPHER_CTX *cipher, const char *input, qsizetype length, char *output,
               const std::function<void(QByteArrayView)> &done = {})
{
    // Either limit fits an int, so the cast of a piece below cannot overflow. With a callback, a
    // body of 2.5 MiB goes through as 1, 1 and 0.5 MiB.
    const qsizetype longest = done ? toldPieceLength : pieceLength;
    for (qsizetype at = 0; at < length;) {
        const qsizetype piece = std::min(longest, length - at);
        int written = 0;
        if (EVP_CipherUpdate(cipher, reinterpret_cast<unsigned char *>(output + at), &written,
                             reinterpret_cast<const unsigned char *>(input + at), static_cast<int>(piece))
                != 1
            || written != piece)
            return false;
        at += piece;
        // The view starts at the output's beginning and grows, here to 1, 2 and then 2.5 MiB; it
        // is not just the latest piece.
        if (done)
            done(QByteArrayView(output, at));
    }
    return true;
}

// Decrypts the box of `sealed` into `output` (which may be where its ciphertext is) and checks
// the tag; the format byte and the length were checked by the caller.
std::expected<void, VaviStoreError> decrypt(QByteArrayView sealed, QStringView context, const VaviKey &key,
                                            char *output, const std::function<void(QByteArrayView)> &done = {})
{
    const QByteArray associated = context.toUtf8();
    if (associated.size() > std::numeric_limits<int>::max())
        return std::unexpected(VaviStoreError::cannotOpen());
    // For a sealed box of 100 bytes the nonce is bytes 1 to 12, the ciphertext the 71 bytes from
    // 13, and the tag the last 16, from 84.
    const char *nonce = sealed.data() + 1;
    const char *body = nonce + VaviSealedBox::nonceLength;
    const qsizetype bodyLength = sealed.size() - VaviSealedBox::overhead;
    // Copied first: decrypting in place must not run over it.
    std::array<char, VaviSealedBox::tagLength> tag{};
    std::memcpy(tag.data(), body + bodyLength, VaviSealedBox::tagLength);

    const std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> cipher(EVP_CIPHER_CTX_new(),
                                                                                 &EVP_CIPHER_CTX_free);
    int finalLength = 0;
    std::array<unsigned char, VaviSealedBox::tagLength> finalBlock{};
    // The expected tag must be set before the final call, which compares it. By then the output
    // already holds unauthenticated plaintext, so a caller must not hand it on after an error. A
    // wrong key, a wrong context and altered bytes all end in the same error.
    if (!cipher
        || !start(cipher.get(), Direction::decrypt, key, reinterpret_cast<const unsigned char *>(nonce), associated)
        || !transform(cipher.get(), body, bodyLength, output, done)
        || EVP_CIPHER_CTX_ctrl(cipher.get(), EVP_CTRL_GCM_SET_TAG, VaviSealedBox::tagLength, tag.data()) != 1
        || EVP_CipherFinal_ex(cipher.get(), finalBlock.data(), &finalLength) != 1)
        return std::unexpected(VaviStoreError::cannotOpen());
    return {};
}

// Guarantees the pointer arithmetic in decrypt: at least 30 bytes, so a body length of 1 or more.
// The emptiness test comes first because front() needs a byte to read.
std::expected<void, VaviStoreError> checkShape(QByteArrayView sealed)
{
    if (sealed.isEmpty() || sealed.front() != VaviSealedBox::formatByte)
        return std::unexpected(VaviStoreError::badFormat());
    // A box must carry at least one byte of ciphertext.
    if (sealed.size() < VaviSealedBox::overhead + 1)
        return std::unexpected(VaviStoreError::badFormat());
    return {};
}

} // namespace

void VaviSealedBox::Stream::CipherFree::operator()(EVP_CIPHER_CTX *cipher) const
{
    EVP_CIPHER_CTX_free(cipher);
}

// A moved-from stream has a null cipher, so its update and finish return an error.
VaviSealedBox::Stream::Stream(Stream &&) noexcept = default;
VaviSealedBox::Stream &VaviSealedBox::Stream::operator=(Stream &&) noexcept = default;
VaviSealedBox::Stream::~Stream() = default;

std::expected<VaviSealedBox::Stream, VaviStoreError> VaviSealedBox::Stream::begin(QStringView context,
                                                                                  const VaviKey &key)
{
    const QByteArray associated = context.toUtf8();
    if (associated.size() > std::numeric_limits<int>::max())
        return std::unexpected(VaviStoreError::badFormat());
    Stream stream;
    stream.m_header[0] = formatByte;
    // A fresh nonce for every seal, from the system's cryptographic random source.
    std::array<quint32, nonceLength / 4> words{};
    // Three 32-bit words fill the 12 bytes. Repeating a nonce under the same key would repeat the
    // keystream and break GCM's protection.
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    std::memcpy(stream.m_header.data() + 1, words.data(), nonceLength);
    stream.m_cipher.reset(EVP_CIPHER_CTX_new());
    if (!stream.m_cipher
        || !start(stream.m_cipher.get(), Direction::encrypt, key,
                  reinterpret_cast<const unsigned char *>(stream.m_header.data() + 1), associated))
        return std::unexpected(VaviStoreError::badFormat());
    return stream;
}

std::expected<void, VaviStoreError> VaviSealedBox::Stream::update(const char *input, char *output, qsizetype length)
{
    if (!m_cipher || !transform(m_cipher.get(), input, length, output))
        return std::unexpected(VaviStoreError::badFormat());
    // Counted only after the whole call succeeded; finish uses the sum to recognise an empty
    // plaintext.
    m_sealed += length;
    return {};
}

std::expected<std::array<char, VaviSealedBox::tagLength>, VaviStoreError> VaviSealedBox::Stream::finish()
{
    // A sealed empty plaintext is 29 bytes that nobody can open again; refuse it here.
    if (!m_cipher || m_sealed == 0)
        return std::unexpected(VaviStoreError::badFormat());
    std::array<char, tagLength> tag{};
    std::array<unsigned char, tagLength> finalBlock{};
    int finalLength = 0;
    // The tag exists only once the final call has run, so the order of these two calls matters.
    const bool done = EVP_CipherFinal_ex(m_cipher.get(), finalBlock.data(), &finalLength) == 1 && finalLength == 0
                   && EVP_CIPHER_CTX_ctrl(m_cipher.get(), EVP_CTRL_GCM_GET_TAG, tagLength, tag.data()) == 1;
    // Dropped on success and failure alike, so a stream gives at most one tag and later calls
    // fail.
    m_cipher.reset();
    if (!done)
        return std::unexpected(VaviStoreError::badFormat());
    return tag;
}

std::expected<QByteArray, VaviStoreError> VaviSealedBox::seal(QByteArrayView plaintext, QStringView context,
                                                               const VaviKey &key)
{
    if (plaintext.isEmpty())
        return std::unexpected(VaviStoreError::badFormat());
    auto stream = Stream::begin(context, key);
    if (!stream)
        return std::unexpected(stream.error());
    // May stay uninitialized because header, body and tag together cover it: 100 bytes of
    // plaintext give 129, with the tag from byte 113.
    QByteArray sealed(overhead + plaintext.size(), Qt::Uninitialized);
    std::memcpy(sealed.data(), stream->header().data(), headerLength);
    char *body = sealed.data() + headerLength;
    if (auto encrypted = stream->update(plaintext.data(), body, plaintext.size()); !encrypted)
        return std::unexpected(encrypted.error());
    const auto tag = stream->finish();
    if (!tag)
        return std::unexpected(tag.error());
    std::memcpy(body + plaintext.size(), tag->data(), tagLength);
    return sealed;
}

std::expected<QByteArray, VaviStoreError> VaviSealedBox::open(QByteArrayView sealed, QStringView context,
                                                               const VaviKey &key)
{
    if (auto shaped = checkShape(sealed); !shaped)
        return std::unexpected(shaped.error());
    // On failure this buffer is destroyed here, so unauthenticated plaintext never reaches the
    // caller.
    QByteArray plaintext(sealed.size() - overhead, Qt::Uninitialized);
    if (auto opened = decrypt(sealed, context, key, plaintext.data()); !opened)
        return std::unexpected(opened.error());
    return plaintext;
}

VaviSealedBox::Nonce VaviSealedBox::nonceOf(QByteArrayView sealed)
{
    // The assertion is absent from release builds; the caller has to ensure the length.
    Q_ASSERT(sealed.size() >= headerLength);
    Nonce nonce{};
    std::memcpy(nonce.data(), sealed.data() + 1, nonce.size());
    return nonce;
}

std::expected<QByteArrayView, VaviStoreError> VaviSealedBox::openInPlace(QByteArray &sealed, QStringView context,
                                                                         const VaviKey &key,
                                                                         const std::function<void(QByteArrayView)> &opened)
{
    if (auto shaped = checkShape(sealed); !shaped)
        return std::unexpected(shaped.error());
    // The non-const data() detaches a shared array, so it is called before decrypt gets its view;
    // both then refer to the same buffer.
    char *body = sealed.data() + headerLength;
    if (auto decrypted = decrypt(sealed, context, key, body, opened); !decrypted)
        return std::unexpected(decrypted.error());
    // Valid only while `sealed` is neither destroyed nor reallocated.
    return QByteArrayView(body, sealed.size() - overhead);
}

} // namespace vavi
