/*
 * Turns typed text into one normalised http or https address, or the reason it is refused, and
 * turns lists of addresses into stored JSON and back. Parsing settles the scheme, parses strictly,
 * refuses, and only then normalises, so the tests for credentials, secrets and plain http see the
 * address before it is rewritten. The encoded text of the result is both its stored form and the
 * key the watch uses, so a change to the normalising changes keys. Reading stored text applies
 * neither those refusals nor the transport policy again.
 */
#include "kit/widgets/dev/health/EndpointURL.h"

#include "kit/json/Json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Query keys that are secrets when a key equals one of them, and fragments that make any key
// containing them one.
constexpr std::array<QLatin1StringView, 5> secretKeys{"key"_L1, "sig"_L1, "auth"_L1, "jwt"_L1, "code"_L1};
// The short words above must equal the whole key: as fragments, "key" would refuse "monkey" and
// "code" would refuse "zipcode".
constexpr std::array<QLatin1StringView, 10> secretKeyParts{
    "token"_L1,   "secret"_L1,  "password"_L1,  "passwd"_L1,     "apikey"_L1,
    "api_key"_L1, "api-key"_L1, "signature"_L1, "credential"_L1, "session"_L1};
// The leading dots hold a suffix to whole labels: nas.lan matches, while site.mylan does not.
constexpr std::array<QLatin1StringView, 6> localSuffixes{".localhost"_L1, ".local"_L1, ".internal"_L1,
                                                         ".lan"_L1,       ".home.arpa"_L1, ".test"_L1};

bool isSecret(const QString &key)
{
    const QString name = key.toLower();
    return std::ranges::any_of(secretKeys, [&](QLatin1StringView secret) { return name == secret; })
        || std::ranges::any_of(secretKeyParts, [&](QLatin1StringView part) { return name.contains(part); });
}

// The authority of a text that has its scheme: what lies between "://" and the first "/", "?" or
// "#".
QStringView authorityOf(QStringView text)
{
    // The text must hold "://"; parse makes sure of it by adding a scheme where none was typed.
    const qsizetype start = text.indexOf(u"://") + 3;
    qsizetype end = start;
    while (end < text.size() && text[end] != u'/' && text[end] != u'?' && text[end] != u'#')
        ++end;
    return text.sliced(start, end - start);
}

bool isByte(QStringView piece)
{
    if (piece.isEmpty() || piece.size() > 3)
        return false;
    bool ok = false;
    const int value = piece.toInt(&ok, 10);
    // toInt accepts a sign, so the digit test is what refuses "+5"; the length limit above has
    // already refused "0255".
    return ok && value >= 0 && value <= 255 && std::ranges::all_of(piece, [](QChar c) { return c.isDigit(); });
}

} // namespace

QString EndpointURL::message(Problem problem)
{
    return enumTitle(problem);
}

std::expected<QUrl, EndpointURL::Problem> EndpointURL::parse(const QString &typed, const EndpointTransportPolicy &policy)
{
    const QString trimmed = typed.trimmed();
    QString text;
    // Looking for "://" and not for a lone colon keeps localhost:8080 from being read as having a
    // scheme.
    const qsizetype separator = trimmed.indexOf("://"_L1);
    if (separator >= 0) {
        const QString scheme = trimmed.first(separator).toLower();
        if (scheme != "http"_L1 && scheme != "https"_L1)
            return std::unexpected(Problem::scheme);
        text = trimmed;
    } else {
        text = (looksLocal(trimmed) ? "http://"_L1 : "https://"_L1) + trimmed;
    }

    // Strict parsing refuses what a lenient parser would quietly repair: raw spaces, control
    // characters, stray delimiters. Such a text is no address.
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host(QUrl::FullyEncoded).isEmpty())
        return std::unexpected(Problem::notAddress);
    // An at sign in the authority carries user information, even an empty one.
    if (authorityOf(text).contains(u'@') || !url.userName().isEmpty() || !url.password().isEmpty())
        return std::unexpected(Problem::credentials);
    const QUrlQuery query(url);
    // Keys are compared decoded, so %74oken is refused like token. Values are not looked at.
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded)) {
        if (isSecret(key))
            return std::unexpected(Problem::secret);
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == "http"_L1 && !policy.allowsPlainHTTP(url.host(QUrl::FullyEncoded)))
        return std::unexpected(Problem::plainHTTP);

    url.setScheme(scheme);
    url.setHost(url.host(QUrl::FullyEncoded).toLower(), QUrl::StrictMode);
    // Port 443 goes from https and 80 from http, so both spellings give one key; https on port 80
    // keeps its port.
    if ((scheme == "https"_L1 && url.port() == 443) || (scheme == "http"_L1 && url.port() == 80))
        url.setPort(-1);
    // A fragment is never sent to the server, so addresses that differ only there are one.
    url.setFragment(QString());
    if (url.path(QUrl::FullyEncoded).isEmpty())
        url.setPath(u"/"_s);
    // setHost can leave the address invalid, so the result is tested again.
    if (!url.isValid() || !isCheckable(url))
        return std::unexpected(Problem::notAddress);
    return url;
}

bool EndpointURL::looksLocal(QStringView text)
{
    qsizetype end = 0;
    while (end < text.size() && text[end] != u'/' && text[end] != u'?' && text[end] != u'#')
        ++end;
    QStringView authority = text.first(end);
    const qsizetype at = authority.lastIndexOf(u'@');
    if (at >= 0)
        authority = authority.sliced(at + 1);
    if (authority.startsWith(u'['))
        return true;
    const auto pieces = authority.split(u':', Qt::SkipEmptyParts);
    const QString host = pieces.isEmpty() ? QString() : pieces.first().toString().toLower();
    if (host == "localhost"_L1 || !host.contains(u'.'))
        return true;
    if (std::ranges::any_of(localSuffixes, [&](QLatin1StringView suffix) { return host.endsWith(suffix); }))
        return true;
    // Four labels of 0 to 255 make an IPv4 literal. No ranges are told apart, so a public one
    // counts as local too.
    const auto labels = QStringView(host).split(u'.');
    return labels.size() == 4 && std::ranges::all_of(labels, isByte);
}

bool EndpointURL::isCheckable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return (scheme == "http"_L1 || scheme == "https"_L1) && !url.host(QUrl::FullyEncoded).isEmpty();
}

QString EndpointURL::text(const QUrl &url)
{
    return url.toString(QUrl::FullyEncoded);
}

// The parts are decoded for reading, so the result is no key: example.com with port 8443, path
// /a%20b and query x=1 gives example.com:8443/a b?x=1.
QString EndpointURL::label(const QUrl &url)
{
    if (!url.isValid())
        return text(url);
    QString label = url.host(QUrl::FullyDecoded);
    if (url.port() >= 0)
        label += u':' + QString::number(url.port());
    const QString path = url.path(QUrl::FullyDecoded);
    const QString query = url.hasQuery() ? url.query(QUrl::FullyDecoded) : QString();
    if (path == "/"_L1 && query.isEmpty())
        return label;
    label += path;
    if (!query.isEmpty())
        label += u'?' + query;
    return label;
}

QList<QUrl> EndpointURL::decode(const std::optional<QString> &stored)
{
    QList<QUrl> urls;
    if (!stored)
        return urls;
    const QJsonDocument document = kit::json::parseDocumentOrNull(stored->toUtf8());
    const QJsonArray items = document.array();
    // One item that is no string voids the whole list, while a string that is no checkable address
    // is only left out below.
    if (!document.isArray() || !std::ranges::all_of(items, [](const QJsonValue &item) { return item.isString(); }))
        return urls;
    for (const QJsonValue &item : items) {
        const QUrl url(item.toString(), QUrl::StrictMode);
        if (url.isValid() && isCheckable(url))
            urls.append(url);
    }
    return urls;
}

std::optional<QString> EndpointURL::encode(const QList<QUrl> &urls)
{
    if (urls.isEmpty())
        return std::nullopt;
    QJsonArray items;
    for (const QUrl &url : urls)
        items.append(text(url));
    // Qt's writer leaves "/" unescaped.
    return QString::fromUtf8(QJsonDocument(items).toJson(QJsonDocument::Compact));
}

} // namespace kit
