#pragma once

#include <QUrl>

namespace vavi {

// Whether a link taken from a copy may be opened by the desktop, or dragged out as an address:
// a valid http or https address with a host, or a mailto address. Anything else (a script, a
// custom scheme that starts a program, a file) could run what a copied text chose.
bool isOpenableLink(const QUrl &url);

} // namespace vavi
