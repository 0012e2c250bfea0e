#pragma once

#include "core/records/VaviKind.h"

#include <QList>
#include <QStringView>

namespace vavi {

// What a short text is: an e-mail address, a one-time code, a number or a phone number.
namespace TextDetails {

// Texts longer than this many characters carry no details.
inline constexpr qsizetype maxCharacters = 200;

// Each detail at most once, in the order e-mail, one-time code or number, phone. The text is
// trimmed of white space and line breaks first.
QList<VaviDetail> details(QStringView text);

} // namespace TextDetails

} // namespace vavi
