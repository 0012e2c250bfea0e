#pragma once

#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

namespace vavi {

// The query names that only tell a site where a visitor came from, all in lower case.
const QSet<QString> &trackingParameters();

// The link, trimmed, without the query items whose lower-cased, percent-decoded name is a
// tracking parameter. Every other part, kept query items included, stays byte for byte as it
// was written, and a link without tracking items comes back as it was (trimmed); a query left
// empty goes with its question mark. Nothing when the text is not a URL with a scheme.
std::optional<QString> stripTracking(QStringView text);

} // namespace vavi
