#include "platform/x11/clipboard/ClipboardSnapshotReader.h"

#include "core/capture/VaviDetector.h"
#include "kit/system/PasteboardPrivacy.h"
#include "platform/x11/clipboard/PasteboardTypes.h"

#include <QStringDecoder>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace platform::ClipboardSnapshotReader {

namespace {

// The first target of the type that the owner offers.
std::optional<QByteArray> offered(const QList<QByteArray> &targets, const QString &type)
{
    for (const QByteArray &target : PasteboardTypes::targetsOfType(type)) {
        if (targets.contains(target))
            return target;
    }
    return std::nullopt;
}

// The whole data of a target of the type, or none when it is not offered, unreadable or larger
// than `maxBytes`.
std::optional<QByteArray> whole(const QList<QByteArray> &targets, const Fetch &fetch, const QString &type,
                                qsizetype maxBytes)
{
    const std::optional<QByteArray> target = offered(targets, type);
    if (!target)
        return std::nullopt;
    std::optional<Fetched> fetched = fetch(*target, maxBytes);
    if (!fetched || !fetched->whole)
        return std::nullopt;
    return std::move(fetched->bytes);
}

std::optional<QString> plainText(const QList<QByteArray> &targets, const Fetch &fetch)
{
    const std::optional<QByteArray> target = offered(targets, QString(PasteboardTypes::plainText));
    if (!target)
        return std::nullopt;
    const std::optional<Fetched> fetched = fetch(*target, maxTextBytes());
    if (!fetched)
        return std::nullopt;
    // Invalid UTF-8 reads as replacement characters, never as a failure.
    QString text = (*target == "STRING" || *target == "TEXT") ? QString::fromLatin1(fetched->bytes)
                                                              : QString::fromUtf8(fetched->bytes);
    if (!fetched->whole)
        text.truncate(vavi::VaviDetector::maxTextLength + 1);
    return text;
}

QString decodedURLText(const QByteArray &bytes)
{
    const bool utf16 = bytes.startsWith("\xff\xfe") || (bytes.size() >= 2 && bytes[1] == '\0');
    if (!utf16)
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    return decoder.decode(bytes);
}

} // namespace

qsizetype maxTextBytes()
{
    return 3 * (vavi::VaviDetector::maxTextLength + 1);
}

std::optional<QList<QUrl>> uriList(const QByteArray &bytes)
{
    QList<QUrl> urls;
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        if (i == 0 && (line == "copy" || line == "cut"))
            continue;
        const QUrl url = QUrl::fromEncoded(line, QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty())
            return std::nullopt;
        urls.append(url);
    }
    return urls;
}

std::pair<std::optional<QString>, std::optional<QString>> mozURL(const QByteArray &bytes)
{
    QString text = decodedURLText(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const qsizetype newline = text.indexOf(u'\n');
    QString address = (newline < 0 ? text : text.left(newline)).trimmed();
    QString title = newline < 0 ? QString() : text.mid(newline + 1).section(u'\n', 0, 0).trimmed();
    return {address.isEmpty() ? std::nullopt : std::optional(address),
            title.isEmpty() ? std::nullopt : std::optional(title)};
}

std::optional<vavi::PasteboardSnapshot> read(const QList<QByteArray> &targets, const Fetch &fetch,
                                             qsizetype maxImageBytes)
{
    vavi::PasteboardSnapshot snapshot;
    snapshot.types = PasteboardTypes::typesOfTargets(targets);
    if (snapshot.types.isEmpty())
        return std::nullopt;

    if (const std::optional<QByteArray> source =
            whole(targets, fetch, QString(kit::PasteboardPrivacy::sourceType), maxSmallBytes))
        snapshot.sourceID = QString::fromUtf8(*source);

    // A URI list names files, a web address, or both; only its files count as files.
    QList<QUrl> listed;
    for (const QLatin1StringView target : {PasteboardTypes::uriListTarget, PasteboardTypes::gnomeFilesTarget}) {
        if (!targets.contains(QByteArray(target.data(), target.size())))
            continue;
        std::optional<Fetched> fetched = fetch(QByteArray(target.data(), target.size()), maxFileListBytes);
        if (!fetched)
            continue;
        if (!fetched->whole) // the last line may be cut short
            fetched->bytes.truncate(fetched->bytes.lastIndexOf('\n') + 1);
        if (const std::optional<QList<QUrl>> urls = uriList(fetched->bytes)) {
            listed = *urls;
            break;
        }
    }
    for (const QUrl &url : std::as_const(listed)) {
        if (url.isLocalFile())
            snapshot.fileURLs.append(url);
    }
    if (snapshot.fileURLs.isEmpty() && !listed.isEmpty()) {
        // A list of web addresses is a URL, not files.
        const qsizetype at = snapshot.types.indexOf(PasteboardTypes::fileURL);
        if (at >= 0)
            snapshot.types.removeAt(at);
        if (!snapshot.types.contains(PasteboardTypes::url))
            snapshot.types.insert(std::max<qsizetype>(at, 0), PasteboardTypes::url);
    }

    snapshot.string = plainText(targets, fetch);
    snapshot.rtf = whole(targets, fetch, QString(PasteboardTypes::rtf), vavi::VaviDetector::maxRichDataSize);
    snapshot.html = whole(targets, fetch, QString(PasteboardTypes::html), vavi::VaviDetector::maxRichDataSize);

    // The URL and its title come from the browsers' own target; a plain URI list has no title.
    std::optional<QString> url;
    if (const std::optional<QByteArray> moz =
            whole(targets, fetch, QString(PasteboardTypes::url), maxSmallBytes)) {
        std::tie(url, snapshot.urlTitle) = mozURL(*moz);
    }
    if (!url && snapshot.fileURLs.isEmpty() && !listed.isEmpty())
        url = QString::fromUtf8(listed.first().toEncoded());
    if (!snapshot.string)
        snapshot.url = url;

    if (snapshot.fileURLs.isEmpty() && !snapshot.string) {
        // An owner often offers one picture in several types. A type whose bytes do not come
        // whole or that this system cannot decode (a TIFF where Qt has no TIFF reader) gives
        // way to the next one offered, rather than losing the copy.
        for (const QLatin1StringView type : vavi::VaviDetector::imageTypes) {
            if (!snapshot.types.contains(type))
                continue;
            const std::optional<QByteArray> data = whole(targets, fetch, QString(type), maxImageBytes);
            if (data && vavi::VaviDetector::readsAsImage(*data)) {
                snapshot.image = vavi::PasteboardSnapshot::Image{type, *data};
                break;
            }
        }
    }
    return snapshot;
}

} // namespace platform::ClipboardSnapshotReader
