/*
 * Decides whether a text is a single web link and hashes keys into ids. Neither method uses state
 * or randomness, so equal input gives equal results in every process.
 */
#include "kit/documents/pins/PinIDs.h"

#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <QCryptographicHash>

#include <algorithm>

namespace kit {

std::optional<QUrl> PinIDs::linkURL(QStringView text)
{
    const QStringView trimmed = trimmedWhiteSpaceAndNewlines(text);
    // Cheap bound first: a cluster is at least one code unit.
    if (trimmed.size() > 2047 && graphemeCount(trimmed) > 2047)
        return std::nullopt;
    if (std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return isWhiteSpaceOrNewline(c.unicode()); }))
        return std::nullopt;
    const QUrl url(trimmed.toString(), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme != u"http" && scheme != u"https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUuid PinIDs::stableID(const QString &key)
{
    QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).left(16);
    // These two lines set the UUID version to 5 and the RFC variant: a byte 0xAB becomes 0x5B
    // here, and 0xFF becomes 0xBF below.
    digest[6] = static_cast<char>((static_cast<uchar>(digest[6]) & 0x0F) | 0x50);
    digest[8] = static_cast<char>((static_cast<uchar>(digest[8]) & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest);
}

} // namespace kit
