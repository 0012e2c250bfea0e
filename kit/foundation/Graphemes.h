#pragma once

#include <QList>
#include <QStringView>

#include <functional>

namespace kit {

// Characters as the user sees them: extended grapheme clusters.
qsizetype graphemeCount(QStringView text);

// The first `count` characters of the text, never cutting a cluster.
QStringView graphemePrefix(QStringView text, qsizetype count);

// Where each of the first `count` characters ends, in UTF-16 units from the start of the
// text, in order; every character's end when the text has fewer.
QList<qsizetype> graphemeEnds(QStringView text, qsizetype count);

// Calls `visit` with each character of the text in order, as a view into the text.
void forEachGrapheme(QStringView text, const std::function<void(QStringView)> &visit);

} // namespace kit
