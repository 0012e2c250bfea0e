#include "core/analysis/search/VaviSearch.h"

#include "core/analysis/search/SearchQuery.h"
#include "core/analysis/search/VaviTimeWord.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace vavi::VaviSearch {

namespace {

// The body holds this many characters of the text and as many of the recognised text: enough
// to find any copy by what it says, little enough that a keystroke over a long history
// stays fast.
constexpr qsizetype bodyIndex = 20000;
// The bytes of a stored text decoded for its body: those characters at the four bytes the longest
// takes in UTF-8, so a long text is never converted whole.
constexpr qsizetype bodyBytes = bodyIndex * 4;

// The name after the last "/", ignoring trailing slashes; "/" stays "/".
QStringView lastPathComponent(QStringView path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (path == u"/")
        return path;
    return path.sliced(path.lastIndexOf(u'/') + 1);
}

// The searchable text, folded. Most copies have a text and nothing else, which is folded
// where it lies instead of being copied into a body first; most of those are Latin-1, folded
// straight from their UTF-8 without converting the text, which at start is done for the
// whole history.
FoldedText foldedBody(const VaviItem &item)
{
    if (item.text && !item.linkTitle && !item.ocrText && !item.filePaths) {
        const QByteArray &utf8 = item.text->utf8();
        if (auto latin1 = foldLatin1Prefix(QByteArrayView(utf8).first(std::min(utf8.size(), bodyBytes)), bodyIndex))
            return FoldedText::fromLatin1(std::move(*latin1));
        return FoldedText(fold(kit::graphemePrefix(item.text->leading(bodyBytes), bodyIndex)));
    }
    QString body;
    if (item.text)
        body += kit::graphemePrefix(item.text->leading(bodyBytes), bodyIndex);
    if (item.linkTitle) {
        body += u'\n';
        body += *item.linkTitle;
    }
    if (item.ocrText) {
        body += u'\n';
        body += kit::graphemePrefix(*item.ocrText, bodyIndex);
    }
    if (item.filePaths) {
        body += u'\n';
        for (qsizetype i = 0; i < item.filePaths->size(); ++i) {
            if (i > 0)
                body += u'\n';
            body += lastPathComponent(item.filePaths->at(i));
        }
    }
    return FoldedText(fold(body));
}

} // namespace

VaviSearchEntry entry(const VaviItem &item)
{
    VaviSearchEntry entry{
        .id = item.id,
        .title = FoldedText(fold(item.title())),
        .body = foldedBody(item),
        .app = item.appName ? fold(*item.appName) : QString(),
        .signature = signature(item),
    };
    entry.titleIndex = entry.title.visit([](auto title) { return FieldIndex::of(title); });
    entry.bodyIndex = entry.body.visit([](auto body) { return FieldIndex::of(body); });
    entry.appIndex = FieldIndex::of(entry.app);
    const qsizetype titleUnits = entry.title.size();
    entry.titleBeginsBody = titleUnits > 0 && entry.titleIndex.measuredUnits >= titleUnits
        && entry.bodyIndex.measuredUnits >= titleUnits && entry.body.startsWith(entry.title);
    return entry;
}

QString signature(const VaviItem &item)
{
    const qsizetype recognised = item.ocrText ? kit::graphemeCount(*item.ocrText) : 0;
    return item.fingerprint + QChar(u'\0') + item.customTitle.value_or(QString()) + QChar(u'\0')
        + item.appName.value_or(QString()) + QChar(u'\0') + item.linkTitle.value_or(QString()) + QChar(u'\0')
        + QString::number(recognised);
}

bool hasSignature(const VaviItem &item, QStringView known)
{
    qsizetype at = 0;
    const auto next = [&](QStringView piece) {
        if (known.size() - at < piece.size() || known.sliced(at, piece.size()) != piece)
            return false;
        at += piece.size();
        return true;
    };
    const QChar separator(u'\0');
    const QString recognised = item.ocrText ? QString::number(kit::graphemeCount(*item.ocrText)) : QString();
    return next(item.fingerprint) && next(QStringView(&separator, 1))
        && next(item.customTitle ? QStringView(*item.customTitle) : QStringView()) && next(QStringView(&separator, 1))
        && next(item.appName ? QStringView(*item.appName) : QStringView()) && next(QStringView(&separator, 1))
        && next(item.linkTitle ? QStringView(*item.linkTitle) : QStringView()) && next(QStringView(&separator, 1))
        && next(item.ocrText ? QStringView(recognised) : QStringView(u"0")) && at == known.size();
}

std::optional<int> match(QStringView word, QStringView field)
{
    return SearchQuery::match(SearchQuery::word(word.toString()), field, FieldIndex{});
}

std::optional<qint64> score(const VaviSearchEntry &entry, QStringView query)
{
    return SearchQuery(query).score(entry);
}

std::vector<qsizetype> admitted(const VaviItems &items, const QSet<QUuid> &pinned, VaviFilter filter,
                                const std::optional<QString> &app, const std::optional<DateRange> &range)
{
    std::vector<qsizetype> kept;
    kept.reserve(static_cast<std::size_t>(items.size()));
    qsizetype i = -1;
    for (const VaviItem &item : items) {
        ++i;
        if (!admits(filter, item, pinned.contains(item.id) ? IsPinned::yes : IsPinned::no))
            continue;
        if (app && (!item.appID || *item.appID != *app))
            continue;
        if (range && !range->contains(item.date))
            continue;
        kept.push_back(i);
    }
    return kept;
}

QList<VaviItem> ranked(const VaviItems &items, std::vector<Hit> hits)
{
    std::stable_sort(hits.begin(), hits.end(), [](const Hit &a, const Hit &b) { return a.score > b.score; });
    QList<VaviItem> result;
    result.reserve(static_cast<qsizetype>(hits.size()));
    for (const Hit &hit : hits)
        result.append(items.at(hit.index));
    return result;
}

QList<VaviItem> search(const VaviItems &items, const kit::UuidMap<VaviSearchEntry> &entries,
                       const QSet<QUuid> &pinned, const QString &query, VaviFilter filter,
                       const std::optional<QString> &app, kit::Date now, const Calendar &calendar)
{
    const TimeWordExtraction extraction = extractTimeWord(query, now, calendar);
    const std::vector<qsizetype> kept = admitted(items, pinned, filter, app, extraction.range);

    const QStringView text = kit::trimmedWhiteSpace(extraction.text);
    std::vector<Hit> hits;
    if (text.isEmpty()) {
        hits.reserve(kept.size());
        for (const qsizetype i : kept)
            hits.push_back({0, i});
        return ranked(items, std::move(hits));
    }

    const SearchQuery prepared(text);
    for (const qsizetype i : kept) {
        const VaviItem &item = items.at(i);
        const auto found = entries.find(item.id);
        const std::optional<qint64> value =
            found != entries.end() ? prepared.score(found->second) : prepared.score(entry(item));
        if (value)
            hits.push_back({*value, i});
    }
    return ranked(items, std::move(hits));
}

} // namespace vavi::VaviSearch
