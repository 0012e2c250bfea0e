#include "bench/HistoryCorpus.h"

#include "bench/LibraryFixture.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace historycorpus {

namespace {

// The bench library's long texts run to 100 KB, each held three times (text, RTF, HTML); cut to
// 12–40 KB they bring the whole history to the size of a real one of 10,000 copies.
constexpr qsizetype shortestLongText = 12'000;
constexpr qsizetype longTextSpread = 28'000;

// A screenshot-like picture: deterministic for its index, and different for each so that no two
// image entries share a fingerprint.
QByteArray png(int index, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((index * 37) % 360, 90, 230));
    QPainter painter(&image);
    for (int band = 0; band < 12; ++band) {
        painter.fillRect(QRect(0, band * size.height() / 12, size.width() * ((index + band * 7) % 11 + 1) / 12,
                               size.height() / 30),
                         QColor::fromHsv((index * 11 + band * 29) % 360, 160, 120));
    }
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

const QSize pictureSize{800, 500};
const QSize thumbnailSize{160, 100};

} // namespace

QByteArray picture(int index)
{
    return png(index, pictureSize);
}

VaviLibrary library(int count)
{
    VaviLibrary library = makeBenchLibrary(count);
    for (qsizetype index = 0; index < library.items.size(); ++index) {
        VaviItem &item = library.items[index];
        if (item.kind == VaviKind::richText && item.text) {
            const QString body = item.plainText().left(shortestLongText + (index * 7919) % longTextSpread);
            VaviItem cut = VaviItem::make({.id = item.id, .kind = VaviKind::richText, .text = body,
                                           .rtf = "{\\rtf1\\ansi " + body.toUtf8() + "}",
                                           .html = "<html><body><p>" + body.toUtf8() + "</p></body></html>",
                                           .appID = item.appID, .appName = item.appName, .date = item.date});
            cut.timesCopied = item.timesCopied;
            item = std::move(cut);
        } else if (item.kind == VaviKind::image) {
            const QByteArray bytes = png(static_cast<int>(index), pictureSize);
            VaviItem picture = VaviItem::make(
                {.id = item.id, .kind = VaviKind::image,
                 .image = VaviImageInfo{u"public.png"_s, static_cast<double>(pictureSize.width()),
                                        static_cast<double>(pictureSize.height()), bytes.size(), VaviItem::digest(bytes)},
                 .date = item.date});
            picture.timesCopied = item.timesCopied;
            item = std::move(picture);
        }
    }
    return library;
}

std::expected<void, QString> write(VaviStore &store, int count)
{
    const VaviLibrary corpus = library(count);
    for (qsizetype index = 0; index < corpus.items.size(); ++index) {
        const VaviItem &item = corpus.items.at(index);
        if (item.kind != VaviKind::image)
            continue;
        const QByteArray thumbnail = png(static_cast<int>(index), thumbnailSize);
        if (auto saved = store.saveImage(png(static_cast<int>(index), pictureSize), thumbnail, item.id); !saved)
            return std::unexpected(u"a picture could not be sealed"_s);
    }
    if (auto saved = store.saveNow(corpus); !saved)
        return std::unexpected(u"the history could not be sealed"_s);
    return {};
}

} // namespace historycorpus
