#include "core/records/VaviItemRef.h"

#include <utility>

namespace vavi {

VaviItemRef::VaviItemRef(VaviItem item)
{
    VaviItems own;
    own.append(std::move(item));
    m_list = std::make_shared<const VaviItems>(std::move(own));
    m_item = &m_list->first();
}

VaviItemRef::VaviItemRef(std::shared_ptr<const VaviItems> list, const VaviItem &item)
    : m_list(std::move(list))
    , m_item(&item)
{
}

} // namespace vavi
