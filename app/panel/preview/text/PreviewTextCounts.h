#pragma once

#include "core/records/TextCounts.h"
#include "core/records/VaviItem.h"

#include <QHash>
#include <QString>

namespace app {

// The character, word and line counts of the copies the preview showed, so that moving over
// a long copy again counts nothing. Keyed by the copy's id and fingerprint, so an edited copy
// is counted anew. It never drops single entries: a new entry that finds it full empties it
// first. Main thread only; the panel keeps one for its life.
class PreviewTextCounts {
public:
    static constexpr qsizetype capacity = 65;

    // The counts of the copy's text (an absent text counts as empty), counted on a miss.
    vavi::TextCounts counts(const vavi::VaviItem &item);

    // The copy's UUID, upper case without braces, followed directly by its fingerprint.
    static QString key(const vavi::VaviItem &item);

    qsizetype size() const { return m_counts.size(); }
    bool contains(const vavi::VaviItem &item) const { return m_counts.contains(key(item)); }

private:
    QHash<QString, vavi::TextCounts> m_counts;
};

} // namespace app
