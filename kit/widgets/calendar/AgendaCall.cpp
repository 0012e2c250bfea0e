/*
 * Finds the first link in an event's texts that leads into a video call. `find` takes the links
 * text by text, removes one redirect wrapper where there is one, and lets `serviceOf` judge what
 * remains by scheme, then by host and path. The host comparisons rely on lower case on both sides.
 * Nothing is fetched: a link is judged by its form alone.
 */
#include "kit/widgets/calendar/AgendaCall.h"

#include "kit/widgets/calendar/AgendaLinkFinder.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// The hosts of the services and wrappers, lower case.
constexpr QStringView zoomHost = u"zoom.us";
constexpr QStringView zoomGovernmentHost = u"zoomgov.com";
constexpr QStringView meetHost = u"meet.google.com";
constexpr QStringView teamsHost = u"teams.microsoft.com";
constexpr QStringView teamsConsumerHost = u"teams.live.com";
// The government clouds' meeting hosts.
constexpr QStringView teamsGovernmentSuffix = u".teams.microsoft.us";
constexpr QStringView webexHost = u"webex.com";
constexpr QStringView faceTimeHost = u"facetime.apple.com";
constexpr QStringView safeLinksDomain = u"safelinks.protection.outlook.com";
constexpr QStringView searchHost = u"www.google.com";
constexpr QStringView searchDomain = u"google.com";

// The character before the domain must be a dot, so "us02.zoom.us" is under "zoom.us" but
// "notzoom.us" is not.
bool isOrUnder(QStringView host, QStringView domain)
{
    return host == domain || (host.endsWith(domain) && host.size() > domain.size() && host[host.size() - domain.size() - 1] == u'.');
}

QStringList pathWords(const QUrl &url)
{
    // Empty parts are dropped, so "/J//123/" gives "j" and "123". The lower-casing serves
    // comparison only; the link to open keeps its case.
    QStringList words = url.path(QUrl::FullyDecoded).split(u'/', Qt::SkipEmptyParts);
    for (QString &word : words)
        word = word.toLower();
    return words;
}

} // namespace

QString AgendaCall::symbol(Service service)
{
    return service == Service::faceTime ? u"video.fill"_s : u"video"_s;
}

std::optional<AgendaCallService> AgendaCall::serviceOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    // An app's own scheme settles the service by itself, with no look at host or path.
    if (scheme == u"zoommtg" || scheme == u"zoomus")
        return Service::zoom;
    if (scheme == u"msteams")
        return Service::teams;
    if (scheme == u"webex")
        return Service::webex;
    if (scheme == u"facetime" || scheme == u"facetime-audio")
        return Service::faceTime;
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    const QStringList words = pathWords(url);
    const QString first = words.isEmpty() ? QString() : words.first();
    const auto when = [](bool passes, Service found) { return passes ? std::optional(found) : std::nullopt; };

    // The first path word separates meetings from the site's other pages: "zoom.us/j/123" is a
    // call, "zoom.us/pricing" is not.
    if (isOrUnder(host, zoomHost) || isOrUnder(host, zoomGovernmentHost))
        return when(first == u"j" || first == u"my" || first == u"w" || first == u"wc" || first == u"s", Service::zoom);
    if (host == meetHost)
        return when(!words.isEmpty(), Service::googleMeet);
    // The government suffix begins with a dot, so it needs a name in front. A meeting's options
    // page shares the host but joins nothing.
    if (isOrUnder(host, teamsHost) || host == teamsConsumerHost || host.endsWith(teamsGovernmentSuffix))
        return when(!words.isEmpty() && first != u"meetingoptions", Service::teams);
    if (isOrUnder(host, webexHost))
        return when(!words.isEmpty() && !host.startsWith(u"help."), Service::webex);
    if (host == faceTimeHost)
        return when(!words.isEmpty(), Service::faceTime);
    return std::nullopt;
}

namespace {

// The link a wrapper holds, as written in its query once decoded; none for a link that is no
// wrapper or holds no valid link.
std::optional<QString> wrappedLink(const QUrl &url)
{
    const QString host = url.host(QUrl::FullyDecoded).toLower();
    if (host.isEmpty())
        return std::nullopt;
    QString key;
    if (host.endsWith(safeLinksDomain))
        key = u"url"_s;
    else if (host == searchHost || host == searchDomain) {
        // Only the redirect page holds a link in `q`; on a search page the same key holds the
        // words searched for.
        if (url.path(QUrl::FullyDecoded) != u"/url")
            return std::nullopt;
        key = u"q"_s;
    } else {
        return std::nullopt;
    }
    if (!url.hasQuery())
        return std::nullopt;
    const QUrlQuery query(url);
    for (const auto &[name, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (name != key)
            continue;
        if (value.isEmpty())
            return std::nullopt;
        const QUrl inner(value, QUrl::StrictMode);
        // A relative text such as "agenda" parses as a valid URL, so a scheme is required as well.
        return inner.isValid() && !inner.isRelative() ? std::optional(value) : std::nullopt;
    }
    return std::nullopt;
}

} // namespace

QUrl AgendaCall::unwrapped(const QUrl &url)
{
    const std::optional<QString> inner = wrappedLink(url);
    // The same strict parse already succeeded in `wrappedLink`, so an unwrapped link is valid
    // here.
    return inner ? QUrl(*inner, QUrl::StrictMode) : url;
}

std::optional<AgendaCall> AgendaCall::find(const QList<std::optional<QString>> &texts)
{
    for (const std::optional<QString> &text : texts) {
        if (!text || text->isEmpty())
            continue;
        for (const AgendaLinkFinder::Link &link : AgendaLinkFinder::links(*text)) {
            // Kept as text next to the parsed URL: the URL is for judging, the text is what the
            // result carries.
            const std::optional<QString> inner = wrappedLink(link.url);
            const QUrl url = inner ? QUrl(*inner, QUrl::StrictMode) : link.url;
            // A link that leads into no call does not end the search; the next link, then the next
            // text, is tried.
            if (const std::optional<Service> service = serviceOf(url))
                return AgendaCall{*service, inner.value_or(link.address)};
        }
    }
    return std::nullopt;
}

} // namespace kit
