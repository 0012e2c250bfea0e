#pragma once

#include "app/common/preview/text/PreviewText.h"

#include <QHash>
#include <QString>

#include <deque>

namespace app {

// The last texts the preview built, so moving back and forth over the list rebuilds nothing.
// Owned by the preview pane and used on the UI thread only. First in, first out: a hit does not
// make an entry younger.
class PreviewTextCache {
public:
    static constexpr qsizetype capacity = 24;

    // The copy's preview text, built on a miss. The language is not part of the key: for one
    // copy and appearance the first text built is the one kept.
    PreviewText::Document text(const vavi::VaviItem &item, std::optional<vavi::VaviCodeLanguage> language,
                               Appearance appearance);

    // "UUID|fingerprint|true or false for dark|RTF byte count".
    static QString key(const vavi::VaviItem &item, Appearance appearance);

    // The text kept under the key, null when none is.
    PreviewText::Document find(const QString &key) const { return m_texts.value(key); }
    // Keeps a text built elsewhere; a key already kept keeps its first text.
    void insert(const QString &key, PreviewText::Document text);

    bool contains(const QString &key) const { return m_texts.contains(key); }
    qsizetype size() const { return m_texts.size(); }

private:
    QHash<QString, PreviewText::Document> m_texts;
    std::deque<QString> m_order;
};

} // namespace app
