#include "core/records/VaviItemRef.h"

#include <utility>

namespace vavi {

VaviItemRef::VaviItemRef(VaviItem item)
{
    m_list.emplaceBack(std::move(item));
    m_item = m_list.constData();
}

VaviItemRef::VaviItemRef(QList<VaviItem> list, qsizetype index)
    : m_list(std::move(list))
    , m_item(m_list.constData() + index)
{
    Q_ASSERT(index >= 0 && index < m_list.size());
}

} // namespace vavi
