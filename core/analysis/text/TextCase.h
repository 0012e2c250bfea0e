#pragma once

#include <QString>

namespace vavi {

// The text with its first character (grapheme cluster) upper-cased and the rest unchanged:
// "email address" becomes "Email address".
QString upperFirst(const QString &text);

} // namespace vavi
