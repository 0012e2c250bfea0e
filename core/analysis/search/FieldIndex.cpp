#include "core/analysis/search/FieldIndex.h"

#include "kit/foundation/Graphemes.h"

#include <array>
#include <cstring>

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

// Finds the characters of more than one unit among the first measured ones. Between two ASCII
// units there is always a boundary, except inside CR LF, so plain stretches are walked unit by
// unit and only the stretches around other characters go through the grapheme rules. Most
// copies are mostly ASCII, and at start the whole history is measured.
void measure(QStringView field, FieldIndex &index)
{
    const char16_t *units = field.utf16();
    const qsizetype size = field.size();
    const auto ascii = [&](qsizetype at) { return units[at] < 0x80; };
    const auto crLf = [&](qsizetype at) { return units[at] == u'\r' && at + 1 < size && units[at + 1] == u'\n'; };
    qsizetype at = 0;
    std::int32_t count = 0;
    while (at < size && count < FieldIndex::measuredCount) {
        if (ascii(at) && (at + 1 == size || ascii(at + 1))) {
            const qsizetype length = crLf(at) ? 2 : 1;
            if (length > 1)
                index.joined.append({static_cast<std::int32_t>(at), 2});
            at += length;
            ++count;
            continue;
        }
        // The stretch ends where two ASCII units meet outside CR LF: a certain boundary.
        qsizetype end = at + 1;
        while (end < size && !(ascii(end - 1) && ascii(end) && !crLf(end - 1)))
            ++end;
        // Stops early only when the measured count is reached inside the stretch.
        const QList<qsizetype> ends = kit::graphemeEnds(field.sliced(at, end - at), FieldIndex::measuredCount - count);
        qsizetype start = 0;
        for (const qsizetype clusterEnd : ends) {
            if (clusterEnd - start > 1)
                index.joined.append({static_cast<std::int32_t>(at + start), static_cast<std::int32_t>(clusterEnd - start)});
            start = clusterEnd;
        }
        count += static_cast<std::int32_t>(ends.size());
        at += start;
    }
    index.measuredUnits = static_cast<std::int32_t>(at);
}

// No Latin-1 character joins the one after it (none is a mark, a joiner or a prepended sign), so
// every byte is a character of its own but for CR LF.
void measure(QLatin1StringView field, FieldIndex &index)
{
    const char *units = field.data();
    const qsizetype size = field.size();
    qsizetype at = 0;
    std::int32_t count = 0;
    while (at < size && count < FieldIndex::measuredCount) {
        if (units[at] == '\r' && at + 1 < size && units[at + 1] == '\n') {
            index.joined.append({static_cast<std::int32_t>(at), 2});
            at += 2;
        } else {
            ++at;
        }
        ++count;
    }
    index.measuredUnits = static_cast<std::int32_t>(at);
}

char16_t unitAt(QStringView text, qsizetype at)
{
    return text[at].unicode();
}

char16_t unitAt(QLatin1StringView text, qsizetype at)
{
    return static_cast<unsigned char>(text.data()[at]);
}

// Calls `note` with the bit of every pair of the field, and `noteTriple` with that of every triple.
template <typename Text, typename Note, typename NoteTriple>
void walkSketch(Text field, Note note, NoteTriple noteTriple)
{
    const qsizetype size = field.size();
    for (qsizetype i = 0; i + 1 < size; ++i) {
        note(pairBit(unitAt(field, i), unitAt(field, i + 1)));
        if (i + 2 < size)
            noteTriple(tripleBit(unitAt(field, i), unitAt(field, i + 1), unitAt(field, i + 2)));
    }
}

// From this length on, a field's sketch is noted one byte per bit first and packed into bits
// after. Setting a bit where it lies reads the byte it writes, and prose brings the same pairs
// back so often that those reads wait on the writes before them: on the long texts of a
// history, noting bytes took 2.2 ns a character against 3.8. Below this length, clearing and
// packing the bytes costs more than that saves.
constexpr qsizetype flaggedFrom = 1024;

// Eight bytes of 0 or 1 as the bits of one byte, the first byte's as its lowest bit. Each
// byte's bit lands in the top byte of the product at a place of its own, and no two partial
// products meet, so nothing carries.
unsigned char packedFlags(const unsigned char *flags)
{
    std::uint64_t eight = 0;
    std::memcpy(&eight, flags, sizeof eight);
    return static_cast<unsigned char>((eight * 0x0102040810204080u) >> 56);
}

template <typename Text>
void noteSketch(Text field, unsigned char *bits)
{
    unsigned char *const triples = bits + pairBytes;
    if (field.size() < flaggedFrom) {
        walkSketch(
            field, [&](std::uint32_t bit) { set(bits, bit); }, [&](std::uint32_t bit) { set(triples, bit); });
        return;
    }
    std::array<unsigned char, sketchBytes * 8> flags{};
    unsigned char *const pairFlags = flags.data();
    unsigned char *const tripleFlags = pairFlags + pairBytes * 8;
    walkSketch(
        field, [&](std::uint32_t bit) { pairFlags[bit] = 1; }, [&](std::uint32_t bit) { tripleFlags[bit] = 1; });
    for (qsizetype at = 0; at < sketchBytes; ++at)
        bits[at] = packedFlags(flags.data() + at * 8);
}

template <typename Text>
FieldIndex indexOf(Text field, FieldIndex::Sketch sketch)
{
    FieldIndex index;
    measure(field, index);
    index.units = FieldIndex::unitsOf(field);

    if (sketch == FieldIndex::Sketch::whenLong && field.size() > FieldIndex::sketchThreshold) {
        index.sketch = QByteArray(sketchBytes, '\0');
        noteSketch(field, reinterpret_cast<unsigned char *>(index.sketch.data()));
    }
    return index;
}

std::uint64_t unitBit(char16_t unit)
{
    return std::uint64_t(1) << ((std::uint32_t(unit) * 0x9E3779B1u) >> 26);
}

template <typename Text>
std::uint64_t unitBits(Text text)
{
    std::uint64_t units = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        units |= unitBit(unitAt(text, i));
    return units;
}

// A long Latin-1 field holds at most 256 distinct units: they are noted first and hashed once
// each, which spares a multiplication for every character of the history's long texts.
template <>
std::uint64_t unitBits(QLatin1StringView text)
{
    constexpr qsizetype noteFrom = 256;
    if (text.size() < noteFrom) {
        std::uint64_t units = 0;
        for (qsizetype i = 0; i < text.size(); ++i)
            units |= unitBit(unitAt(text, i));
        return units;
    }
    std::array<bool, 256> held{};
    for (const char c : text)
        held[static_cast<unsigned char>(c)] = true;
    std::uint64_t units = 0;
    for (char16_t unit = 0; unit < 256; ++unit) {
        if (held[unit])
            units |= unitBit(unit);
    }
    return units;
}

bool isSet(const QByteArray &bits, qsizetype offset, std::uint32_t bit)
{
    return (static_cast<unsigned char>(bits[offset + bit / 8]) >> (bit % 8)) & 1u;
}

} // namespace

FieldIndex FieldIndex::of(QStringView field, Sketch sketch)
{
    return indexOf(field, sketch);
}

FieldIndex FieldIndex::of(QLatin1StringView field, Sketch sketch)
{
    return indexOf(field, sketch);
}

std::uint64_t FieldIndex::unitsOf(QStringView text)
{
    return unitBits(text);
}

std::uint64_t FieldIndex::unitsOf(QLatin1StringView text)
{
    return unitBits(text);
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
