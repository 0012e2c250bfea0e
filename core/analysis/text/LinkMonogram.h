#pragma once

#include <QString>

#include <optional>

namespace vavi {

// The letter standing for a site: the first character, upper-cased, of the host's
// second-to-last label (so "news.site.co.uk" gives "C"), of its only label, or "?" when the
// host is absent or has no label.
QString linkMonogram(const std::optional<QString> &host);

} // namespace vavi
