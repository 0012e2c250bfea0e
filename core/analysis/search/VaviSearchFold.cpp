#include "core/analysis/search/VaviSearch.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>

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

bool isAscii(QChar c)
{
    return c.unicode() < 0x80;
}

void appendLowerAscii(QString &out, QStringView text)
{
    const qsizetype from = out.size();
    out.append(text);
    for (QChar *c = out.data() + from, *end = out.data() + out.size(); c != end; ++c) {
        if (*c >= u'A' && *c <= u'Z')
            *c = QChar(c->unicode() + (u'a' - u'A'));
    }
}

} // namespace

QString fold(QStringView text)
{
    // Most of what is copied is plain ASCII, where folding is lower-casing.
    if (std::all_of(text.begin(), text.end(), isAscii)) {
        QString out;
        out.reserve(text.size());
        appendLowerAscii(out, text);
        return out;
    }
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *compatibility = unorm2_getNFKDInstance(&status);
    const UNormalizer2 *decomposition = unorm2_getNFDInstance(&status);
    const UNormalizer2 *composition = unorm2_getNFCInstance(&status);
    if (U_FAILURE(status))
        return text.toString().toCaseFolded();

    // Most other texts are ASCII with a few other characters in it. Only the stretches around
    // those go through ICU, each with the ASCII character before it, which a combining mark
    // may belong to; an ASCII character is never changed by what precedes it (no character
    // composes with one that follows it in ASCII), so the stretches fold as in the whole text.
    // Folding every character of a long history through ICU was most of what opening it cost.
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size;) {
        qsizetype asciiEnd = at;
        while (asciiEnd < size && isAscii(text[asciiEnd]))
            ++asciiEnd;
        if (asciiEnd == size) {
            appendLowerAscii(out, text.sliced(at));
            break;
        }
        const qsizetype stretchStart = std::max(at, asciiEnd - 1);
        appendLowerAscii(out, text.sliced(at, stretchStart - at));
        qsizetype stretchEnd = asciiEnd;
        while (stretchEnd < size && !isAscii(text[stretchEnd]))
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

} // namespace vavi::VaviSearch
