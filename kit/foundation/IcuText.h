#pragma once

#include <QString>
#include <QStringView>

#include <unicode/unistr.h>

namespace kit {

// Text crossing between Qt and ICU: both hold UTF-16, so the units are copied as they are.
inline icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()));
}

inline QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

} // namespace kit
