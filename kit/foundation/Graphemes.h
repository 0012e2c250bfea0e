#pragma once

#include <QStringView>

#include <functional>

namespace kit {

// Characters as the user sees them: extended grapheme clusters.
qsizetype graphemeCount(QStringView text);

// The first `count` characters of the text, never cutting a cluster.
QStringView graphemePrefix(QStringView text, qsizetype count);

// Calls `visit` with each character of the text in order, as a view into the text.
void forEachGrapheme(QStringView text, const std::function<void(QStringView)> &visit);

} // namespace kit
