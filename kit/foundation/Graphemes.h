#pragma once

#include <QList>
#include <QStringView>

#include <functional>
#include <utility>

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

// The character holding the UTF-16 unit at `position` (0 <= position < size), as the units
// where it starts and where it ends. Only the text around the position is looked at.
std::pair<qsizetype, qsizetype> graphemeAround(QStringView text, qsizetype position);

// The longest prefix of at most `units` UTF-16 code units that ends between two characters.
QStringView graphemeUnitsPrefix(QStringView text, qsizetype units);

} // namespace kit
