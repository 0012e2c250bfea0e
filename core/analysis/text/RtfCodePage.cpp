/*
 * Turns text bytes into Unicode through one ICU converter, which is opened when first needed and
 * swapped by set(), with Latin-1 as the fallback wherever ICU cannot help.
 */
#include "core/analysis/text/RtfCodePage.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace vavi {

void RtfCodePage::set(int codePage)
{
    if (codePage == m_codePage)
        return;
    if (RtfSyntax::Converter converter = RtfSyntax::openCodePage(codePage)) {
        // The converter and its number change together, and only after the opening succeeded, so
        // m_codePage names the open converter or the one decode() will open.
        m_converter = std::move(converter);
        m_codePage = codePage;
    }
}

QString RtfCodePage::decode(QByteArrayView bytes)
{
    // Bytes below 0x80 are taken to read alike in all pages, so plain ASCII needs no converter.
    const bool ascii = std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii)
        return QString::fromLatin1(bytes);
    if (!m_converter) {
        m_converter = RtfSyntax::openCodePage(m_codePage);
        if (!m_converter)
            return QString::fromLatin1(bytes);
    }
    // Every byte gives at most one UTF-16 unit in the code pages RTF names, surrogate pairs
    // aside; twice the bytes is always enough.
    QString decoded(bytes.size() * 2 + 2, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    ucnv_reset(m_converter.get());
    const int32_t length = ucnv_toUChars(m_converter.get(), reinterpret_cast<UChar *>(decoded.data()),
                                         static_cast<int32_t>(decoded.size()), bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return QString::fromLatin1(bytes);
    decoded.truncate(length);
    return decoded;
}

} // namespace vavi
