#include "core/analysis/search/VaviSearch.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>

namespace vavi::VaviSearch {

namespace {

const UChar *units(const QString &text)
{
    return reinterpret_cast<const UChar *>(text.utf16());
}

// Runs one ICU transformation that writes into a buffer, growing it once when the first
// guess was short. An ICU failure leaves the text as it was: folding must never lose a copy
// from the search.
template <typename Transform>
QString transformed(const QString &text, Transform transform)
{
    QString out(text.size() + text.size() / 4 + 8, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = transform(reinterpret_cast<UChar *>(out.data()), static_cast<int32_t>(out.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(length);
        status = U_ZERO_ERROR;
        length = transform(reinterpret_cast<UChar *>(out.data()), static_cast<int32_t>(out.size()), &status);
    }
    if (U_FAILURE(status))
        return text;
    out.resize(length);
    return out;
}

// Full-width and half-width forms become the ordinary characters they stand for.
QString narrowed(QStringView text, const UNormalizer2 *compatibility)
{
    QString out;
    out.reserve(text.size());
    const auto *data = reinterpret_cast<const UChar *>(text.utf16());
    const auto size = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < size;) {
        const int32_t start = i;
        UChar32 c = 0;
        U16_NEXT(data, i, size, c);
        const auto type = static_cast<UDecompositionType>(u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE));
        if (type == U_DT_WIDE || type == U_DT_NARROW) {
            UChar mapping[8];
            UErrorCode status = U_ZERO_ERROR;
            const int32_t length = unorm2_getRawDecomposition(compatibility, c, mapping, 8, &status);
            if (U_SUCCESS(status) && length > 0) {
                out.append(reinterpret_cast<const QChar *>(mapping), length);
                continue;
            }
        }
        out.append(text.sliced(start, i - start));
    }
    return out;
}

// Drops the accents of a decomposed text: combining marks that are diacritics. Marks that
// carry letters of their own (vowel signs of many scripts) stay.
QString withoutDiacritics(const QString &decomposed)
{
    QString out;
    out.reserve(decomposed.size());
    const UChar *data = units(decomposed);
    const auto size = static_cast<int32_t>(decomposed.size());
    for (int32_t i = 0; i < size;) {
        const int32_t start = i;
        UChar32 c = 0;
        U16_NEXT(data, i, size, c);
        if (u_charType(c) == U_NON_SPACING_MARK && u_hasBinaryProperty(c, UCHAR_DIACRITIC))
            continue;
        out.append(QStringView(decomposed).sliced(start, i - start));
    }
    return out;
}

// Width, case and accents folded by ICU, for a stretch that holds other characters than ASCII.
QString foldWithIcu(QStringView text, const UNormalizer2 *compatibility, const UNormalizer2 *decomposition,
                    const UNormalizer2 *composition)
{
    // Width first, so that a full-width capital is folded like the capital it stands for;
    // full case folding (not Qt's simple folding), so that "ß" meets "ss"; then accents are
    // taken off the decomposed text and what remains is composed again.
    const QString narrow = narrowed(text, compatibility);
    const QString caseless = transformed(narrow, [&](UChar *out, int32_t capacity, UErrorCode *error) {
        return u_strFoldCase(out, capacity, units(narrow), static_cast<int32_t>(narrow.size()),
                             U_FOLD_CASE_DEFAULT, error);
    });
    const QString decomposed = transformed(caseless, [&](UChar *out, int32_t capacity, UErrorCode *error) {
        return unorm2_normalize(decomposition, units(caseless), static_cast<int32_t>(caseless.size()), out,
                                capacity, error);
    });
    const QString bare = withoutDiacritics(decomposed);
    return transformed(bare, [&](UChar *out, int32_t capacity, UErrorCode *error) {
        return unorm2_normalize(composition, units(bare), static_cast<int32_t>(bare.size()), out, capacity,
                                error);
    });
}

const UNormalizer2 *normalizer(const UNormalizer2 *(*instance)(UErrorCode *))
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *made = instance(&status);
    return U_SUCCESS(status) ? made : nullptr;
}

// The fold of each Latin-1 character alone, worked out once through ICU: one or two Latin-1
// characters ("ß" gives "ss"), or none when its fold leaves Latin-1 ("µ" gives Greek mu) and
// it has to go through ICU with its neighbours.
//
// Between Latin-1 characters every step of the fold works a character at a time: width and
// full case folding map each character on its own; none of them decomposes to anything that
// reorders or composes with a neighbour once the accents are off (Latin-1 holds no combining
// mark and no character that composes with the one before it). So a stretch of Latin-1 folds
// as the concatenation of its characters' folds, and only a mark or another character beyond
// Latin-1 needs ICU, together with the character before it.
struct Latin1Fold {
    char bytes[2] = {};
    std::uint8_t length = 0;
};

using Latin1Folds = std::array<Latin1Fold, 256>;

const Latin1Folds *latin1Folds()
{
    static const std::optional<Latin1Folds> folds = []() -> std::optional<Latin1Folds> {
        const UNormalizer2 *compatibility = normalizer(unorm2_getNFKDInstance);
        const UNormalizer2 *decomposition = normalizer(unorm2_getNFDInstance);
        const UNormalizer2 *composition = normalizer(unorm2_getNFCInstance);
        if (!compatibility || !decomposition || !composition)
            return std::nullopt;
        Latin1Folds made;
        for (char16_t unit = 0; unit < 0x80; ++unit) {
            const char lower = unit >= u'A' && unit <= u'Z' ? char(unit + (u'a' - u'A')) : char(unit);
            made[unit] = {.bytes = {lower, 0}, .length = 1};
        }
        for (char16_t unit = 0x80; unit < 0x100; ++unit) {
            const QChar character(unit);
            const QString folded = foldWithIcu(QStringView(&character, 1), compatibility, decomposition, composition);
            if (folded.isEmpty() || folded.size() > 2
                || !std::all_of(folded.cbegin(), folded.cend(), [](QChar c) { return c.unicode() < 0x100; }))
                continue;
            Latin1Fold &fold = made[unit];
            for (const QChar c : folded)
                fold.bytes[fold.length++] = static_cast<char>(c.unicode());
        }
        return made;
    }();
    return folds ? &*folds : nullptr;
}

// Eight bytes of text at once, for the ASCII stretches that make up most of what is copied.
namespace eight {

constexpr std::uint64_t each(unsigned char byte)
{
    return std::uint64_t(byte) * 0x0101010101010101u;
}

constexpr std::uint64_t highBits = each(0x80);

// How many of the eight, from the first in memory on, are ASCII and not a line feed, which
// would join a carriage return before it into one character. The test for a line feed can mark
// bytes after a real one as well, never one before it, so the first marked byte is exact.
constexpr int asciiWithoutLineFeed(std::uint64_t bytes)
{
    const std::uint64_t lineFeeds = bytes ^ each('\n');
    const std::uint64_t stops = (bytes & highBits) | ((lineFeeds - each(1)) & ~lineFeeds & highBits);
    return std::countr_zero(stops) / 8;
}

// The eight ASCII bytes with A to Z made lower case. Below 0x80 no sum carries into the next
// byte, so each byte's top bit says whether it reached 'A', and whether it passed 'Z'.
constexpr std::uint64_t asciiLowered(std::uint64_t bytes)
{
    const std::uint64_t fromA = bytes + each(0x80 - 'A');
    const std::uint64_t pastZ = bytes + each(0x80 - 'Z' - 1);
    const std::uint64_t capitals = fromA & ~pastZ & highBits;
    return bytes | (capitals >> 2);
}

static_assert(asciiLowered(0x5A5B41402060617Au) == 0x7A5B61402060617Au);
static_assert(asciiWithoutLineFeed(0x0D41414141414141u) == 8 && asciiWithoutLineFeed(0x410A414141414141u) == 6
              && asciiWithoutLineFeed(0x41C3A94141414141u) == 5 && asciiWithoutLineFeed(0x414141414141410Au) == 0);

} // namespace eight

} // namespace

QString fold(QStringView text)
{
    const UNormalizer2 *compatibility = normalizer(unorm2_getNFKDInstance);
    const UNormalizer2 *decomposition = normalizer(unorm2_getNFDInstance);
    const UNormalizer2 *composition = normalizer(unorm2_getNFCInstance);
    const Latin1Folds *folds = latin1Folds();
    if (!compatibility || !decomposition || !composition || !folds)
        return text.toString().toCaseFolded();

    // Most of what is copied is Latin-1, mostly ASCII, whose characters fold one at a time
    // through the table. Only the stretches around other characters go through ICU, each with
    // the character before it, which a combining mark may belong to; a table character is
    // never changed by what precedes it, so the stretches fold as in the whole text. Folding
    // every character of a long history through ICU was most of what opening it cost.
    const auto simple = [&](QChar c) { return c.unicode() < 0x100 && (*folds)[c.unicode()].length > 0; };
    const auto appendSimple = [&](QString &out, QStringView run) {
        for (const QChar c : run) {
            const Latin1Fold &fold = (*folds)[c.unicode()];
            out.append(QChar(char16_t(static_cast<unsigned char>(fold.bytes[0]))));
            if (fold.length > 1)
                out.append(QChar(char16_t(static_cast<unsigned char>(fold.bytes[1]))));
        }
    };
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size;) {
        qsizetype simpleEnd = at;
        while (simpleEnd < size && simple(text[simpleEnd]))
            ++simpleEnd;
        if (simpleEnd == size) {
            appendSimple(out, text.sliced(at));
            break;
        }
        const qsizetype stretchStart = std::max(at, simpleEnd - 1);
        appendSimple(out, text.sliced(at, stretchStart - at));
        qsizetype stretchEnd = simpleEnd;
        while (stretchEnd < size && !simple(text[stretchEnd]))
            ++stretchEnd;
        out += foldWithIcu(text.sliced(stretchStart, stretchEnd - stretchStart), compatibility, decomposition,
                           composition);
        at = stretchEnd;
    }
    // Folded texts are kept for the life of the history: a text that grew while folding
    // ("ß" to "ss") does not keep the room its growth reserved.
    if (out.capacity() - out.size() > out.size() / 8)
        out.squeeze();
    return out;
}

std::optional<QByteArray> foldLatin1Prefix(QByteArrayView utf8, qsizetype characters)
{
    const Latin1Folds *folds = latin1Folds();
    if (!folds)
        return std::nullopt;
    // Every Latin-1 character is a character of its own for the grapheme rules (none is a mark,
    // a joiner or a prepended sign) but for CR LF, which is one. So the prefix ends before the
    // first character past the count, and is certain only when that one is Latin-1 as well: a
    // mark there would belong to the last character counted.
    QByteArray out(std::min(utf8.size(), characters * 2), Qt::Uninitialized);
    char *write = out.data();
    char *const writeEnd = write + out.size();
    const auto *bytes = reinterpret_cast<const unsigned char *>(utf8.data());
    const qsizetype size = utf8.size();
    qsizetype counted = 0;
    unsigned char previous = 0;
    for (qsizetype at = 0; at < size;) {
        // The ASCII characters among the next eight, up to the first other one or line feed,
        // fold at once: each is a character of its own and folds to its lower case. The
        // table's fold of ASCII is the same, and what follows goes on from their last byte.
        // All eight are written, and those past the run are written over next.
        if (size - at >= 8 && characters - counted >= 8 && writeEnd - write >= 8) {
            std::uint64_t block = 0;
            std::memcpy(&block, bytes + at, sizeof block);
            if (const int run = eight::asciiWithoutLineFeed(block); run > 0) {
                block = eight::asciiLowered(block);
                std::memcpy(write, &block, sizeof block);
                write += run;
                at += run;
                counted += run;
                previous = bytes[at - 1];
                continue;
            }
        }
        unsigned char unit = bytes[at];
        qsizetype length = 1;
        if (unit >= 0x80) {
            // Only the two-byte forms of U+0080 to U+00FF stay on this path.
            if ((unit != 0xC2 && unit != 0xC3) || at + 1 == size || (bytes[at + 1] & 0xC0) != 0x80)
                return std::nullopt;
            unit = static_cast<unsigned char>(((unit & 0x03) << 6) | (bytes[at + 1] & 0x3F));
            length = 2;
        }
        if (!(unit == '\n' && previous == '\r')) {
            if (counted == characters)
                break;
            ++counted;
        }
        const Latin1Fold &fold = (*folds)[unit];
        if (fold.length == 0 || writeEnd - write < fold.length)
            return std::nullopt;
        *write++ = fold.bytes[0];
        if (fold.length > 1)
            *write++ = fold.bytes[1];
        previous = unit;
        at += length;
    }
    out.truncate(write - out.data());
    // Kept for the life of the history: shrinking the block where it lies costs no copy.
    if (out.capacity() > out.size())
        out.squeeze();
    return out;
}

} // namespace vavi::VaviSearch
