#include "kit/widgets/calendar/AgendaLinkFinder.h"

#include <QRegularExpression>

#include <functional>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// One expression for the three forms, tried at each position in this order: an address with
// "//" after its scheme or one of the schemes that go without, an e-mail address, and a bare
// host with a top-level domain of letters that either begins with "www." or has a path, so
// that words joined by a full stop ("Mr.Smith") are no link.
const QRegularExpression &linkPattern()
{
    static const QRegularExpression pattern(
        uR"((?<![\p{L}\p{N}@.+-])(?:)"
        uR"((?<scheme>[a-z][a-z0-9+.-]*://[^\s<>"]+|(?:mailto|tel|facetime|facetime-audio|zoommtg|zoomus|msteams|webex):[^\s<>"]+))"
        uR"(|(?<mail>[\p{L}\p{N}._%+-]+@[\p{L}\p{N}-]+(?:\.[\p{L}\p{N}-]+)*\.\p{L}{2,}))"
        uR"(|(?<bare>www\.(?:[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?\.)+\p{L}{2,}(?::\d{1,5})?(?:[/?#][^\s<>"]*)?)"
        uR"(|(?:[\p{L}\p{N}](?:[\p{L}\p{N}-]*[\p{L}\p{N}])?\.)+\p{L}{2,}(?::\d{1,5})?/[^\s<>"]*)))"_s,
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

QStringView scanned(QStringView text)
{
    if (text.size() <= AgendaLinkFinder::scanLimit)
        return text;
    QStringView head = text.first(AgendaLinkFinder::scanLimit);
    // Never end the scan inside a surrogate pair.
    if (head.back().isHighSurrogate())
        head.chop(1);
    return head;
}

// Sentence punctuation after a link belongs to the sentence; a closing bracket stays when the
// link opened one.
qsizetype trimmedLength(QStringView link)
{
    qsizetype length = link.size();
    while (length > 0) {
        const QChar last = link[length - 1];
        if (u".,;:!?'\""_s.contains(last)) {
            --length;
            continue;
        }
        if (last == u')' && link.first(length).count(u'(') < link.first(length).count(u')')) {
            --length;
            continue;
        }
        break;
    }
    return length;
}

// Calls `visit` with each link until it returns false.
void forEachLink(QStringView text, const std::function<bool(const AgendaLinkFinder::Link &)> &visit)
{
    const QStringView head = scanned(text);
    QRegularExpressionMatchIterator matches = linkPattern().globalMatch(head);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const qsizetype length = trimmedLength(match.capturedView());
        if (length == 0)
            continue;
        const QStringView found = head.sliced(match.capturedStart(), length);
        QString address;
        if (match.capturedLength(u"scheme") > 0)
            address = found.toString();
        else if (match.capturedLength(u"mail") > 0)
            address = u"mailto:"_s + found;
        else
            address = u"http://"_s + found;
        const QUrl url(address, QUrl::TolerantMode);
        if (!url.isValid())
            continue;
        if (!visit({url, match.capturedStart(), length, address}))
            return;
    }
}

} // namespace

QList<AgendaLinkFinder::Link> AgendaLinkFinder::links(QStringView text)
{
    QList<Link> found;
    forEachLink(text, [&found](const Link &link) {
        found.append(link);
        return true;
    });
    return found;
}

std::optional<AgendaLinkFinder::Link> AgendaLinkFinder::firstLink(QStringView text)
{
    std::optional<Link> first;
    forEachLink(text, [&first](const Link &link) {
        first = link;
        return false;
    });
    return first;
}

} // namespace kit
