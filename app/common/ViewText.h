#pragma once

#include <QString>

namespace app {

// A text of the program as a Linux user reads it. Core and the views keep the reference
// platform's wording ("It stays on this Mac", "Show in Finder", "press ⌘V") so their texts and
// stored values never fork; where a model hands a text to a view it passes through here once.
// The phrases that name the other platform become what is true on this desktop, from one table
// of whole phrases so each sentence stays grammatical, and then the key symbols become the keys
// pressed here (platform::keyCaption). Text taken from a copy never passes through here: it is
// shown as it was copied.
QString viewText(const QString &text);

} // namespace app
