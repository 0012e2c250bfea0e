#pragma once

#include "core/records/store/VaviKey.h"
#include "core/records/store/VaviSealedBox.h"
#include "kit/files/FileDescriptor.h"
#include "kit/foundation/ReadableDocument.h"

namespace vavi {

// A sealed file that was opened whole once and is kept open, so that parts of its plaintext can
// be read again later without holding them in memory meanwhile: a long value of the history is
// read back from the file the history was loaded from. The descriptor keeps that very file, also
// after a save replaced it under its name, so what is read is what was authenticated when it was
// opened. The parts are not authenticated again: only a process of the same user could write
// into the file, and such a process could as well read the key.
//
// Reads may come from any thread at once; each decrypts on its own.
class VaviSealedFile final : public kit::ReadableDocument {
public:
    // `file` holds a box whose tag checked out under `key`, with `plaintextLength` bytes of
    // plaintext; `nonce` is the box's.
    VaviSealedFile(kit::FileDescriptor file, const VaviSealedBox::Nonce &nonce, qsizetype plaintextLength,
                   const VaviKey &key);
    VaviSealedFile(const VaviSealedFile &) = delete;
    VaviSealedFile &operator=(const VaviSealedFile &) = delete;
    ~VaviSealedFile() override;

    // The plaintext's `length` bytes from `at`; nothing when they lie outside the plaintext or
    // the file cannot be read.
    std::optional<QByteArray> read(qsizetype at, qsizetype length) const override;

private:
    kit::FileDescriptor m_file;
    VaviSealedBox::Nonce m_nonce;
    qsizetype m_plaintextLength;
    VaviKey m_key;
};

} // namespace vavi
