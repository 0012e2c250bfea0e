#include "core/records/VaviItem.h"

#include "kit/json/Sha256.h"
#include "core/records/TextCounts.h"
#include "kit/files/FileSizeText.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

constexpr qsizetype titleReadLimit = 4000;
// The bytes of a stored text decoded to find its title: the characters the title reads, at the
// four bytes the longest takes (a text of long accent clusters or emoji sequences reads fewer).
constexpr qsizetype titleReadBytes = titleReadLimit * 4;
constexpr qsizetype titleLength = 160;

QString firstCharacters(QStringView text, qsizetype count)
{
    return kit::graphemePrefix(text, count).toString();
}

// The bytes of a long text decoded first to find its title: most titles are a short first
// line, and decoding all that a title may read for every long copy in the history was a
// large part of opening it.
constexpr qsizetype titleFirstLookBytes = 2048;

// The title line when a complete one lies in the start of a text: the first line that is not
// blank and ends with a newline inside the start and inside the characters a title reads.
// Every newline character is a character of its own, so the characters before it, and the
// lines, are the same whatever follows; nothing when the whole text has to be read.
std::optional<QString> completeTitleLine(QStringView start)
{
    qsizetype lineStart = 0;
    for (qsizetype at = 0; at < start.size() && at < titleReadLimit; ++at) {
        if (!kit::isNewline(start[at].unicode()))
            continue;
        const QStringView line = kit::trimmedWhiteSpace(start.sliced(lineStart, at - lineStart));
        if (!line.isEmpty())
            return firstCharacters(line, titleLength);
        if (start[at] == u'\r' && at + 1 < start.size() && start[at + 1] == u'\n')
            ++at;
        lineStart = at + 1;
    }
    return std::nullopt;
}

QString textTitleLine(const kit::CompactText &text)
{
    if (text.utf8().size() > titleFirstLookBytes) {
        if (std::optional<QString> line = completeTitleLine(text.leading(titleFirstLookBytes)))
            return *std::move(line);
    }
    return VaviItem::titleLine(text.leading(titleReadBytes));
}

// The name after the last "/", ignoring one trailing "/".
QString lastPathComponent(const QString &path)
{
    QStringView view(path);
    while (view.size() > 1 && view.endsWith(u'/'))
        view.chop(1);
    if (view == u"/")
        return u"/"_s;
    const qsizetype slash = view.lastIndexOf(u'/');
    return view.sliced(slash + 1).toString();
}

// A whole number of pixels, the fraction cut off. Sizes that are not finite or do not fit
// in 64 bits show as 0.
QString wholePixels(double value)
{
    if (!std::isfinite(value) || std::abs(value) >= 9.2e18)
        return u"0"_s;
    return QString::number(static_cast<qint64>(std::trunc(value)));
}

// The host part of "scheme://user@host:port/path" exactly as written, escapes decoded; nothing
// when the text has no authority.
std::optional<QString> hostAsWritten(QStringView text)
{
    const qsizetype colon = text.indexOf(u':');
    if (colon <= 0 || !text.sliced(colon + 1).startsWith(u"//"))
        return std::nullopt;
    QStringView authority = text.sliced(colon + 3);
    const auto end = std::find_if(authority.begin(), authority.end(),
                                  [](QChar c) { return c == u'/' || c == u'?' || c == u'#'; });
    authority = authority.first(end - authority.begin());
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0)
        authority = authority.sliced(at + 1);
    if (authority.startsWith(u'[')) {
        const qsizetype close = authority.indexOf(u']');
        return close > 0 ? std::optional(authority.sliced(1, close - 1).toString()) : std::nullopt;
    }
    if (const qsizetype port = authority.lastIndexOf(u':'); port >= 0)
        authority = authority.first(port);
    if (authority.isEmpty())
        return std::nullopt;
    return QUrl::fromPercentEncoding(authority.toUtf8());
}

} // namespace

VaviItem VaviItem::make(Content content)
{
    VaviItem item;
    item.id = content.id;
    item.kind = content.kind;
    item.text = std::move(content.text);
    if (content.rtf)
        item.rtf = kit::PackedBytes(*content.rtf);
    if (content.html)
        item.html = kit::PackedBytes(*content.html);
    item.filePaths = std::move(content.filePaths);
    item.image = std::move(content.image);
    item.linkTitle = std::move(content.linkTitle);
    item.colorHex = std::move(content.colorHex);
    item.details = std::move(content.details);
    item.appID = std::move(content.appID);
    item.appName = std::move(content.appName);
    item.date = content.date;
    item.firstCopied = content.date;
    item.timesCopied = 1;
    item.timesPasted = 0;
    item.isSensitive = content.isSensitive;
    item.expiresAt = content.expiresAt;
    item.fingerprint = item.contentFingerprint();
    return item;
}

QJsonObject VaviItem::toJson() const
{
    return kit::json::Codec<VaviItem>::write(*this).toObject();
}

kit::json::Result<VaviItem> VaviItem::fromJson(const QJsonObject &object)
{
    return kit::json::Codec<VaviItem>::read(object);
}

QString VaviItem::makeFingerprint(VaviKind kind, const std::optional<QString> &text,
                                  const std::optional<QStringList> &filePaths,
                                  const std::optional<QString> &imageDigest)
{
    QString input;
    switch (kind) {
    case VaviKind::text:
    case VaviKind::richText:
    case VaviKind::color:
    case VaviKind::code:
        input = u"t"_s + QChar(u'\0') + text.value_or(QString());
        break;
    case VaviKind::link:
        input = u"l"_s + QChar(u'\0') + text.value_or(QString());
        break;
    case VaviKind::image:
        input = u"i"_s + QChar(u'\0') + imageDigest.value_or(QString());
        break;
    case VaviKind::file:
        input = u"f"_s + QChar(u'\0') + (filePaths ? filePaths->join(u'\n') : QString());
        break;
    }
    return kit::sha256HexOf(input.toUtf8());
}

QString VaviItem::contentFingerprint() const
{
    return makeFingerprint(kind, kit::textOf(text), filePaths, image ? std::optional(image->digest) : std::nullopt);
}

QString VaviItem::digest(QByteArrayView bytes)
{
    return kit::sha256HexOf(bytes);
}

QString VaviItem::title() const
{
    if (customTitle && !customTitle->isEmpty())
        return *customTitle;
    // Decoded only by the kinds whose title comes from the text.
    const auto start = [this]() -> QString { return text ? text->leading(titleReadBytes) : QString(); };
    switch (kind) {
    case VaviKind::text:
    case VaviKind::richText:
    case VaviKind::code:
        return text ? textTitleLine(*text) : titleLine(QString());
    case VaviKind::color:
        return colorHex ? *colorHex : titleLine(start());
    case VaviKind::link:
        if (linkTitle && !linkTitle->isEmpty())
            return *linkTitle;
        return shortLink(start());
    case VaviKind::image:
        if (!image || !(image->width > 0))
            return u"Image"_s;
        return u"Image "_s + wholePixels(image->width) + u" × "_s + wholePixels(image->height);
    case VaviKind::file: {
        const QStringList paths = filePaths.value_or(QStringList());
        if (paths.isEmpty())
            return u"File"_s;
        const QString first = lastPathComponent(paths.first());
        if (paths.size() == 1)
            return first;
        const qsizetype others = paths.size() - 1;
        return first + u" and "_s + QString::number(others) + (others == 1 ? u" other file"_s : u" other files"_s);
    }
    }
    return {};
}

QString VaviItem::titleLine(QStringView text)
{
    const QStringView head = kit::graphemePrefix(text, titleReadLimit);
    for (const QStringView piece : kit::splitLines(head, kit::EmptyPieces::drop)) {
        const QStringView trimmed = kit::trimmedWhiteSpace(piece);
        if (!trimmed.isEmpty())
            return firstCharacters(trimmed, titleLength);
    }
    return firstCharacters(kit::trimmedWhiteSpaceAndNewlines(head), titleLength);
}

QString VaviItem::shortLink(const QString &text)
{
    static const QRegularExpression webScheme(u"^https?://(www\\.)?"_s);
    QString result = text;
    const QRegularExpressionMatch match = webScheme.match(result);
    if (match.hasMatch())
        result.remove(0, match.capturedLength());
    if (result.endsWith(u'/') && !QStringView(result).chopped(1).contains(u'/'))
        result.chop(1);
    return firstCharacters(result, titleLength);
}

std::optional<QString> VaviItem::host() const
{
    const std::optional<QUrl> parsed = url();
    if (!parsed || parsed->host().isEmpty())
        return std::nullopt;
    // The host as the text spells it: QUrl lower-cases it, and its letters' case is the user's.
    QString name = hostAsWritten(text->toString()).value_or(parsed->host(QUrl::FullyDecoded));
    if (name.startsWith(u"www."))
        name.remove(0, 4);
    return name;
}

std::optional<QUrl> VaviItem::url() const
{
    if (kind != VaviKind::link || !text)
        return std::nullopt;
    const QUrl parsed(text->toString(), QUrl::StrictMode);
    if (!parsed.isValid() || text->isEmpty())
        return std::nullopt;
    return parsed;
}

QList<QUrl> VaviItem::fileURLs() const
{
    QList<QUrl> urls;
    if (!filePaths)
        return urls;
    urls.reserve(filePaths->size());
    for (const QString &path : *filePaths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

QString VaviItem::summary() const
{
    switch (kind) {
    case VaviKind::text:
    case VaviKind::richText:
    case VaviKind::code: {
        const TextCounts counts = TextCounts::of(text ? text->toString() : QString());
        if (counts.lines >= 2)
            return QString::number(counts.lines) + u" lines"_s;
        return QString::number(counts.characters) + u" characters"_s;
    }
    case VaviKind::link:
        return host().value_or(u"Link"_s);
    case VaviKind::image:
        return image ? kit::fileSizeText(image->byteCount) : u"Image"_s;
    case VaviKind::file:
        if (filePaths && filePaths->size() >= 2)
            return QString::number(filePaths->size()) + u" files"_s;
        return u"File"_s;
    case VaviKind::color:
        return u"Colour"_s;
    }
    return {};
}

} // namespace vavi
