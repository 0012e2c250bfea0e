/*
 * Counts a copy's text on first request and answers from the hash after that, along with counts
 * handed in through remember.
 */
#include "app/common/preview/text/PreviewTextCounts.h"

#include <QUuid>

namespace app {

QString PreviewTextCounts::key(const vavi::VaviItem &item)
{
    return item.id.toString(QUuid::WithoutBraces).toUpper() + item.fingerprint;
}

bool PreviewTextCounts::countsLater(const vavi::VaviItem &item)
{
    switch (item.kind) {
    case vavi::VaviKind::text:
    case vavi::VaviKind::richText:
    // The bound itself still counts at once: 32,768 units do, 32,769 wait.
    case vavi::VaviKind::code: return item.text && item.text->utf16Size() > countedAtOnce;
    default: return false;
    }
}

vavi::TextCounts PreviewTextCounts::counts(const vavi::VaviItem &item)
{
    const QString found = key(item);
    if (const auto known = m_counts.constFind(found); known != m_counts.constEnd())
        return *known;
    const vavi::TextCounts counted = vavi::TextCounts::of(item.plainText());
    remember(found, counted);
    return counted;
}

void PreviewTextCounts::remember(const QString &key, vavi::TextCounts counts)
{
    // Overwriting a known key adds no entry, so it clears nothing; a 66th key ends up alone in the
    // hash.
    if (m_counts.size() >= capacity && !m_counts.contains(key))
        m_counts.clear();
    m_counts.insert(key, counts);
}

} // namespace app
