#pragma once

#include <QString>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace kit {

// The 36-character form 8-4-4-4-12 in upper-case hexadecimal digits.
QString uuidText(const QUuid &uuid);

// Reads exactly the 36-character hyphenated form, digits in either case. Braces, other
// lengths or misplaced hyphens give nothing.
std::optional<QUuid> uuidFromText(QStringView text);

} // namespace kit
