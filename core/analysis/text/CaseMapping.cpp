#include "core/analysis/text/CaseMapping.h"

#include <unicode/ustring.h>

namespace vavi {

namespace {

using Mapping = int32_t (*)(UChar *, int32_t, const UChar *, int32_t, const char *, UErrorCode *);

QString mapped(QStringView text, Mapping mapping)
{
    if (text.isEmpty())
        return {};
    if (text.size() > INT32_MAX / 3)
        return text.toString(); // beyond what ICU addresses; no copy is ever this long
    const auto length = static_cast<int32_t>(text.size());
    const auto *source = reinterpret_cast<const UChar *>(text.utf16());
    // A full mapping can grow the text (one character may become up to three), so try the
    // same length first and retry once with the size ICU asks for.
    QString result(text.size(), Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    // The empty locale is the root locale: no language-specific rules.
    int32_t needed = mapping(reinterpret_cast<UChar *>(result.data()), length, source, length, "", &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        result.resize(needed);
        status = U_ZERO_ERROR;
        needed = mapping(reinterpret_cast<UChar *>(result.data()), needed, source, length, "", &status);
    }
    if (U_FAILURE(status))
        return text.toString();
    result.resize(needed);
    return result;
}

} // namespace

QString upperCased(QStringView text)
{
    return mapped(text, u_strToUpper);
}

QString lowerCased(QStringView text)
{
    return mapped(text, u_strToLower);
}

} // namespace vavi
