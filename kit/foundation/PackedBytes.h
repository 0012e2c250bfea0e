#pragma once

#include "kit/foundation/ReadableDocument.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QExplicitlySharedDataPointer>
#include <QSharedData>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace kit {

// Bytes kept zstd-compressed in memory and given back whole on request. For large forms that are
// written out often but read rarely (a copy's RTF and HTML): a history of thousands of rich
// copies holds them at a fifth of their size or less, while a save or a paste unpacks one at
// most of a gigabyte a second. Bytes that do not shrink, and short ones, are kept as they are.
//
// Bytes read from a document that stays readable can instead be left where they lie there, as
// Base64 text (`inDocument`): only their place is kept, and each request reads them again. A
// history loaded that way neither decodes nor packs its forms, and holds none of them.
//
// Comparing two values compares the bytes they hold.
class PackedBytes {
public:
    PackedBytes() = default;
    explicit PackedBytes(QByteArrayView bytes);
    // Keeps the bytes' own buffer when they stay unpacked, so nothing is copied.
    explicit PackedBytes(const QByteArray &bytes);

    // Bytes that are `length` characters of Base64 text at `at` in `document`, and `size` bytes
    // once decoded. The text must be plain Base64, without escapes or line breaks; it is checked
    // only when the bytes are asked for.
    static PackedBytes inDocument(std::shared_ptr<const ReadableDocument> document, qsizetype at, qsizetype length,
                                  qsizetype size);

    // For bytes left in a document: read and decoded, and empty when the document can no longer
    // be read or what it holds there is not Base64.
    QByteArray bytes() const;
    bool isInDocument() const { return m_place != nullptr; }
    // The Base64 text of bytes left in a document, as it lies there; nothing when it cannot be
    // read, or the bytes are held in memory.
    std::optional<QByteArray> documentText() const;
    // Bytes left in a document whose very text was written again at `at` in `document` are read
    // from there from now on, by this value and every copy of it: a save that copied them into a
    // new file moves them to it, so that the file they were read from can be let go. The bytes
    // themselves do not change, which is why this is allowed on a value others may hold.
    // Nothing happens to bytes held in memory.
    void moveToDocument(std::shared_ptr<const ReadableDocument> document, qsizetype at) const;
    // The length of the bytes held, packed or not.
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // What the value's bytes take in memory.
    qsizetype packedSize() const { return m_data.size(); }

    // Copies of one value share their buffer, or their place, and compare equal without reading
    // a byte, which QByteArray's own comparison does not do; so lists of records holding large
    // packed forms compare as fast as their other fields.
    friend bool operator==(const PackedBytes &a, const PackedBytes &b);

private:
    // Where the text lies. The document and the offset change together when the bytes are moved,
    // while any thread may be reading them: both are read and written under the place's lock.
    struct Place : QSharedData {
        mutable std::mutex lock;
        std::shared_ptr<const ReadableDocument> document;
        qsizetype at = 0;
        qsizetype length = 0;

        std::pair<std::shared_ptr<const ReadableDocument>, qsizetype> where() const
        {
            std::lock_guard guard(lock);
            return {document, at};
        }
    };

    QByteArray m_data;
    qsizetype m_size = 0;
    // Set for bytes left in a document; `m_data` is empty then.
    QExplicitlySharedDataPointer<Place> m_place;
};

// The bytes of a value that may be absent.
inline std::optional<QByteArray> unpacked(const std::optional<PackedBytes> &value)
{
    if (!value)
        return std::nullopt;
    return value->bytes();
}

} // namespace kit
