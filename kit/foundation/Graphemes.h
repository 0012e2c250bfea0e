#pragma once

#include <QStringView>

namespace kit {

// Characters as the user sees them: extended grapheme clusters.
qsizetype graphemeCount(QStringView text);

// The first `count` characters of the text, never cutting a cluster.
QStringView graphemePrefix(QStringView text, qsizetype count);

} // namespace kit
