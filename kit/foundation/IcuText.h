#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace kit {

// Texts and locales across the border to ICU, which counts in the same UTF-16 units as Qt.
inline icu::UnicodeString toIcu(QStringView text)
{
    return icu::UnicodeString(reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()));
}

inline QString fromIcu(const icu::UnicodeString &text)
{
    return QString(reinterpret_cast<const QChar *>(text.getBuffer()), text.length());
}

inline icu::Locale icuLocale(const QLocale &locale)
{
    return icu::Locale(locale.name().toLatin1().constData());
}

} // namespace kit
