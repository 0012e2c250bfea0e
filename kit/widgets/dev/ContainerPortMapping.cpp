/*
 * Turns a published port into text and a browser URL; webURL() builds on address(), and hostFor()
 * reduces bind addresses to a host that such text can carry.
 */
#include "kit/widgets/dev/ContainerPortMapping.h"

using namespace Qt::StringLiterals;

namespace kit {

QString ContainerPortMapping::address() const
{
    return host + u':' + QString::number(port);
}

std::optional<QUrl> ContainerPortMapping::webURL() const
{
    const QString scheme = port == 443 || port == 8443 ? u"https"_s : u"http"_s;
    const QUrl url(scheme + u"://"_s + address(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QString ContainerPortMapping::hostFor(QStringView address)
{
    // A colon marks an IPv6 address, which address() would join to the port without brackets.
    if (address.isEmpty() || address == u"0.0.0.0" || address == u"127.0.0.1" || address.contains(u':'))
        return u"localhost"_s;
    return address.toString();
}

} // namespace kit
