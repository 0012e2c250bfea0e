#include "core/analysis/text/StripTracking.h"

#include "core/analysis/text/CaseMapping.h"
#include "core/analysis/text/CodingTransforms.h"
#include "kit/foundation/AsciiCharacters.h"
#include "kit/foundation/TextSpaces.h"

#include <QByteArray>
#include <QList>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// Characters a URL may hold: unreserved, sub-delimiters, the general delimiters other than
// the brackets, which only an IP literal host may use, and the percent sign of an escape.
bool isUrlCharacter(char16_t c)
{
    if (kit::isAsciiLetter(c) || kit::isAsciiDigit(c))
        return true;
    return QStringView(u"-._~!$&'()*+,;=:/?#@%").contains(QChar(c));
}

// The length of "scheme:" at the start of the text, or 0 when there is no scheme.
qsizetype schemeLength(QStringView text)
{
    if (text.isEmpty() || !kit::isAsciiLetter(text[0].unicode()))
        return 0;
    for (qsizetype i = 1; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u':')
            return i + 1;
        if (!kit::isAsciiLetter(c) && !kit::isAsciiDigit(c) && c != u'+' && c != u'-' && c != u'.')
            return 0;
    }
    return 0;
}

// Checks the characters and escapes of a URL reference; brackets are allowed only around a
// host in the authority.
bool isWellFormed(QStringView text, qsizetype afterScheme)
{
    if (!hasWellFormedEscapes(text))
        return false;
    qsizetype authorityEnd = afterScheme;
    const bool hasAuthority = text.sliced(afterScheme).startsWith(u"//");
    if (hasAuthority) {
        authorityEnd = afterScheme + 2;
        while (authorityEnd < text.size() && !QStringView(u"/?#").contains(text[authorityEnd]))
            ++authorityEnd;
    }
    bool seenFragment = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'[' || c == u']') {
            if (!hasAuthority || i < afterScheme + 2 || i >= authorityEnd)
                return false;
        } else if (c == u'#') {
            if (seenFragment)
                return false;
            seenFragment = true;
        } else if (!isUrlCharacter(c)) {
            return false;
        }
    }
    if (hasAuthority) {
        // A port is digits only: the last colon after any user part and outside an IP literal.
        const QStringView authority = text.sliced(afterScheme + 2, authorityEnd - afterScheme - 2);
        const QStringView hostPort = authority.sliced(authority.lastIndexOf(u'@') + 1);
        const qsizetype colon = hostPort.lastIndexOf(u':');
        if (colon >= 0 && colon > hostPort.lastIndexOf(u']')) {
            for (const QChar c : hostPort.sliced(colon + 1)) {
                if (!kit::isAsciiDigit(c.unicode()))
                    return false;
            }
        }
    }
    return true;
}

// The name of a query item as the site reads it: escapes decoded, in lower case.
QString itemName(QStringView item)
{
    const qsizetype equals = item.indexOf(u'=');
    const QStringView raw = equals < 0 ? item : item.first(equals);
    const QByteArray decoded = QByteArray::fromPercentEncoding(raw.toLatin1());
    return lowerCased(QString::fromUtf8(decoded));
}

} // namespace

const QSet<QString> &trackingParameters()
{
    static const QSet<QString> names{
        u"utm_source"_s, u"utm_medium"_s, u"utm_campaign"_s, u"utm_term"_s, u"utm_content"_s,
        u"utm_id"_s,     u"gclid"_s,      u"fbclid"_s,       u"dclid"_s,    u"msclkid"_s,
        u"mc_cid"_s,     u"mc_eid"_s,     u"igshid"_s,       u"yclid"_s,    u"_hsenc"_s,
        u"_hsmi"_s,      u"mkt_tok"_s,    u"si"_s,           u"ref_src"_s};
    return names;
}

std::optional<QString> stripTracking(QStringView text)
{
    const QStringView link = kit::trimmedWhiteSpaceAndNewlines(text);
    const qsizetype afterScheme = schemeLength(link);
    if (afterScheme == 0 || !isWellFormed(link, afterScheme))
        return std::nullopt;

    qsizetype fragment = link.indexOf(u'#');
    if (fragment < 0)
        fragment = link.size();
    const qsizetype question = link.first(fragment).indexOf(u'?');
    if (question < 0)
        return link.toString();

    // Kept items are copied as written: decoding and encoding them again would change links
    // that carry no tracking at all, and with them the copy's fingerprint.
    const QStringView query = link.sliced(question + 1, fragment - question - 1);
    QList<QStringView> kept;
    bool removed = query.isEmpty();
    if (!query.isEmpty()) {
        for (const QStringView item : query.split(u'&')) {
            if (trackingParameters().contains(itemName(item)))
                removed = true;
            else
                kept.append(item);
        }
    }
    if (!removed)
        return link.toString();

    QString result = link.first(question).toString();
    if (!kept.isEmpty()) {
        result.append(u'?');
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (i > 0)
                result.append(u'&');
            result.append(kept[i]);
        }
    }
    result.append(link.sliced(fragment));
    return result;
}

} // namespace vavi
