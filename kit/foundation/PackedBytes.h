#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace kit {

// Bytes kept zstd-compressed in memory and given back whole on request. For large forms that are
// written out often but read rarely (a copy's RTF and HTML): a history of thousands of rich
// copies holds them at a fifth of their size or less, while a save or a paste unpacks one at
// most of a gigabyte a second. Bytes that do not shrink, and short ones, are kept as they are.
//
// Equal bytes pack to equal contents, so comparing two values compares the bytes they hold.
class PackedBytes {
public:
    PackedBytes() = default;
    explicit PackedBytes(QByteArrayView bytes);
    // Keeps the bytes' own buffer when they stay unpacked, so nothing is copied.
    explicit PackedBytes(const QByteArray &bytes);

    QByteArray bytes() const;
    // The length of the bytes held, packed or not.
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // What the value takes in memory.
    qsizetype packedSize() const { return m_data.size(); }

    // Copies of one value share their buffer and compare equal without reading a byte of it,
    // which QByteArray's own comparison does not do; so lists of records holding large packed
    // forms compare as fast as their other fields.
    friend bool operator==(const PackedBytes &a, const PackedBytes &b)
    {
        return a.m_size == b.m_size && (a.m_data.isSharedWith(b.m_data) || a.m_data == b.m_data);
    }

private:
    QByteArray m_data;
    qsizetype m_size = 0;
};

// The bytes of a value that may be absent.
inline std::optional<QByteArray> unpacked(const std::optional<PackedBytes> &value)
{
    if (!value)
        return std::nullopt;
    return value->bytes();
}

} // namespace kit
