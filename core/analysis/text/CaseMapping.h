#pragma once

#include <QString>
#include <QStringView>

namespace vavi {

// The full default Unicode case mappings, the same in every language: a sharp s upper-cases
// to "SS" and a final capital sigma lower-cases to the final form.
QString upperCased(QStringView text);
QString lowerCased(QStringView text);

} // namespace vavi
