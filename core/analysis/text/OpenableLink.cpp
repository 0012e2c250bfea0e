#include "core/analysis/text/OpenableLink.h"

using namespace Qt::StringLiterals;

namespace vavi {

bool isOpenableLink(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "mailto"_L1)
        return true;
    // A web address without a host names nothing a browser could fetch.
    return (scheme == "http"_L1 || scheme == "https"_L1) && !url.host().isEmpty();
}

} // namespace vavi
