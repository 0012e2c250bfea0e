#pragma once

#include <QChar>

namespace vavi {

// An ASCII hexadecimal digit, either case.
inline bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}

} // namespace vavi
