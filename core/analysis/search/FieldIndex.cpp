#include "core/analysis/search/FieldIndex.h"

#include "kit/foundation/Graphemes.h"

namespace vavi {

namespace {

// 4,096 bits for pairs and 16,384 for triples: a 20,000-character text of prose holds about a
// thousand distinct pairs and a few thousand triples, so most bits stay clear and a word
// absent from the text is ruled out by its first few pairs or triples.
constexpr std::uint32_t pairBits = 12;
constexpr std::uint32_t tripleBits = 14;
constexpr qsizetype pairBytes = qsizetype(1) << (pairBits - 3);
constexpr qsizetype sketchBytes = pairBytes + (qsizetype(1) << (tripleBits - 3));

constexpr std::uint32_t pairBit(char16_t a, char16_t b)
{
    return ((std::uint32_t(a) * 0x9E3779B1u) ^ (std::uint32_t(b) * 0x85EBCA77u)) >> (32 - pairBits);
}

constexpr std::uint32_t tripleBit(char16_t a, char16_t b, char16_t c)
{
    return ((std::uint32_t(a) * 0x9E3779B1u) ^ (std::uint32_t(b) * 0x85EBCA77u) ^ (std::uint32_t(c) * 0xC2B2AE3Du))
        >> (32 - tripleBits);
}

void set(unsigned char *bits, std::uint32_t bit)
{
    bits[bit / 8] |= static_cast<unsigned char>(1u << (bit % 8));
}

// The clusters of a field that is ASCII where it is measured: each unit is a character of its
// own except CR LF. Answers false, touching nothing, as soon as a unit outside ASCII is near,
// since a combining mark would join the character before it.
bool measureAscii(QStringView field, FieldIndex &index)
{
    const char16_t *units = field.utf16();
    const qsizetype size = field.size();
    qsizetype at = 0;
    QList<FieldIndex::Joined> joined;
    for (std::int32_t count = 0; at < size && count < FieldIndex::measuredCount; ++count) {
        if (units[at] >= 0x80 || (at + 1 < size && units[at + 1] >= 0x80))
            return false;
        if (units[at] == u'\r' && at + 1 < size && units[at + 1] == u'\n') {
            joined.append({static_cast<std::int32_t>(at), 2});
            at += 2;
        } else {
            at += 1;
        }
    }
    index.joined = std::move(joined);
    index.measuredUnits = static_cast<std::int32_t>(at);
    return true;
}

// Any field: the clusters as the grapheme rules find them.
void measure(QStringView field, FieldIndex &index)
{
    const QList<qsizetype> ends = kit::graphemeEnds(field, FieldIndex::measuredCount);
    qsizetype start = 0;
    for (const qsizetype end : ends) {
        if (end - start > 1)
            index.joined.append({static_cast<std::int32_t>(start), static_cast<std::int32_t>(end - start)});
        start = end;
    }
    index.measuredUnits = static_cast<std::int32_t>(start);
}

bool isSet(const QByteArray &bits, qsizetype offset, std::uint32_t bit)
{
    return (static_cast<unsigned char>(bits[offset + bit / 8]) >> (bit % 8)) & 1u;
}

} // namespace

FieldIndex FieldIndex::of(QStringView field, Sketch sketch)
{
    FieldIndex index;
    // Most copies are plain ASCII, where measuring needs no grapheme rules at all; at start the
    // whole history is measured, so this is most of what opening a long history costs.
    if (!measureAscii(field, index))
        measure(field, index);
    index.units = unitsOf(field);

    if (sketch == Sketch::whenLong && field.size() > sketchThreshold) {
        index.sketch = QByteArray(sketchBytes, '\0');
        auto *pairs = reinterpret_cast<unsigned char *>(index.sketch.data());
        unsigned char *triples = pairs + pairBytes;
        const char16_t *units = field.utf16();
        const qsizetype size = field.size();
        for (qsizetype i = 0; i + 1 < size; ++i) {
            set(pairs, pairBit(units[i], units[i + 1]));
            if (i + 2 < size)
                set(triples, tripleBit(units[i], units[i + 1], units[i + 2]));
        }
    }
    return index;
}

std::uint64_t FieldIndex::unitsOf(QStringView text)
{
    std::uint64_t units = 0;
    for (const QChar c : text)
        units |= std::uint64_t(1) << ((std::uint32_t(c.unicode()) * 0x9E3779B1u) >> 26);
    return units;
}

bool FieldIndex::mayContain(QStringView word) const
{
    if (sketch.size() != sketchBytes)
        return true;
    for (qsizetype i = 0; i + 1 < word.size(); ++i) {
        if (!isSet(sketch, 0, pairBit(word[i].unicode(), word[i + 1].unicode())))
            return false;
        if (i + 2 < word.size()
            && !isSet(sketch, pairBytes, tripleBit(word[i].unicode(), word[i + 1].unicode(), word[i + 2].unicode())))
            return false;
    }
    return true;
}

} // namespace vavi
