/*
 * Each value is worked out from the stored fields on every call, so an id, title or address
 * follows at once when a field changes.
 */
#include "kit/widgets/dev/LocalServer.h"

#include "kit/widgets/dev/LocalServerScan.h"

using namespace Qt::StringLiterals;

namespace kit {

QString LocalServer::id() const
{
    return QString::number(pid) + u':' + QString::number(port);
}

QString LocalServer::title() const
{
    if (isService)
        return LocalServerScan::serviceDisplayName(name);
    return project.value_or(name);
}

QString LocalServer::address() const
{
    return host + u':' + QString::number(port);
}

std::optional<QUrl> LocalServer::url() const
{
    const QUrl url(u"http://"_s + address(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

std::optional<QString> LocalServer::appPath() const
{
    if (!path)
        return std::nullopt;
    const qsizetype bundle = path->indexOf(u".app/");
    if (bundle < 0)
        return std::nullopt;
    // The 4 keeps ".app" and leaves off the slash: "/opt/X.app/bin/x" gives "/opt/X.app".
    return path->first(bundle + 4);
}

} // namespace kit
