#pragma once

#include <QColor>
#include <QStringView>

namespace app {

// The colour a pinboard is drawn in, from its stored colour name: the library's eight named
// colours by exact, case-sensitive name, and the default blue for every other name ("blue"
// included). Opaque, the same in light and dark.
QColor pinboardColour(QStringView name);

} // namespace app
