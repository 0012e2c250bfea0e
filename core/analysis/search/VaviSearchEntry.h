#pragma once

#include "core/analysis/search/FieldIndex.h"
#include "core/analysis/search/FoldedText.h"

#include <QString>
#include <QUuid>

namespace vavi {

// The search's view of one copy, built once per copy and kept while the copy's signature
// stays the same, so a keystroke only compares folded texts.
struct VaviSearchEntry {
    QUuid id;
    FoldedText title;  // the display title, folded
    FoldedText body;   // the searchable text, folded
    QString app;       // the source application's name, folded; empty when unknown
    QString signature; // changes whenever anything above would

    // Worked out from the folded fields when the entry is built.
    FieldIndex titleIndex;
    FieldIndex bodyIndex;
    FieldIndex appIndex;
    // Whether the body begins with the whole title, both measured that far: a title is mostly
    // the first line of the text the body holds, and what a word finds in it tells part of
    // what it finds in the body.
    bool titleBeginsBody = false;

    friend bool operator==(const VaviSearchEntry &, const VaviSearchEntry &) = default;
};

} // namespace vavi
