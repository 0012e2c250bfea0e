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
    // Texts longer than this are counted on a worker, not where the preview is made: counting
    // graphemes and words takes about a tenth of a millisecond per thousand characters, so a
    // 0.9 MB copy would hold the UI thread for up to a tenth of a second.
    static constexpr qsizetype countedAtOnce = 32 * 1024;

    // Whether the preview of this copy must wait for a count made elsewhere.
    static bool countsLater(const vavi::VaviItem &item);

    // The counts of the copy's text (an absent text counts as empty), counted on a miss.
    vavi::TextCounts counts(const vavi::VaviItem &item);

    // The copy's UUID, upper case without braces, followed directly by its fingerprint.
    static QString key(const vavi::VaviItem &item);

    // Keeps counts made elsewhere for the copy with this key.
    void remember(const QString &key, vavi::TextCounts counts);

    qsizetype size() const { return m_counts.size(); }
    bool contains(const vavi::VaviItem &item) const { return m_counts.contains(key(item)); }

private:
    QHash<QString, vavi::TextCounts> m_counts;
};

} // namespace app
