/*
 * Answers from the hash and builds a text only on a miss. The deque holds the hash's keys in order
 * of arrival, so the two must change together.
 */
#include "app/common/preview/text/PreviewTextCache.h"

namespace app {

using namespace Qt::StringLiterals;

QString PreviewTextCache::key(const vavi::VaviItem &item, Appearance appearance)
{
    return item.id.toString(QUuid::WithoutBraces).toUpper() + u'|' + item.fingerprint + u'|'
        + (appearance == Appearance::dark ? u"true"_s : u"false"_s) + u'|'
        + QString::number(item.rtf ? item.rtf->size() : 0);
}

PreviewText::Document PreviewTextCache::text(const vavi::VaviItem &item,
                                             std::optional<vavi::VaviCodeLanguage> language, Appearance appearance)
{
    const QString itemKey = key(item, appearance);
    if (const auto found = m_texts.constFind(itemKey); found != m_texts.constEnd())
        return *found;
    PreviewText::Document built = PreviewText::build(item, language, appearance);
    insert(itemKey, built);
    return built;
}

void PreviewTextCache::insert(const QString &key, PreviewText::Document text)
{
    // Without this return a repeated key would enter the deque twice, and its older entry would
    // later remove the text early.
    if (m_texts.contains(key))
        return;
    m_texts.insert(key, std::move(text));
    m_order.push_back(key);
    // Each call adds one key at most, so dropping one is enough: the 25th text pushes out the
    // first.
    if (std::ssize(m_order) > capacity) {
        m_texts.remove(m_order.front());
        m_order.pop_front();
    }
}

} // namespace app
