#pragma once

#include <QString>
#include <QStringView>

namespace kit {

// A title the widget documents keep: white space and line breaks trimmed at both ends, then
// at most `limit` characters as the user counts them. May be empty.
QString documentTitle(QStringView text, qsizetype limit);

} // namespace kit
