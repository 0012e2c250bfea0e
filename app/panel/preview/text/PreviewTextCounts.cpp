/*
 * Finds a copy's text counts by key, and on a miss counts the text and stores the result.
 */
#include "app/panel/preview/text/PreviewTextCounts.h"

#include <QUuid>

namespace app {

QString PreviewTextCounts::key(const vavi::VaviItem &item)
{
    return item.id.toString(QUuid::WithoutBraces).toUpper() + item.fingerprint;
}

vavi::TextCounts PreviewTextCounts::counts(const vavi::VaviItem &item)
{
    const QString found = key(item);
    if (const auto known = m_counts.constFind(found); known != m_counts.constEnd())
        return *known;
    const vavi::TextCounts counted = vavi::TextCounts::of(item.text.value_or(QString()));
    // Checked before the insert, so the map stays within 65 entries.
    if (m_counts.size() >= capacity)
        m_counts.clear();
    m_counts.insert(found, counted);
    return counted;
}

} // namespace app
