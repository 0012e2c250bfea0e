#include "bench/LibraryFixture.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

QString words(QRandomGenerator &random, qsizetype length)
{
    static const QStringList vocabulary{u"clipboard"_s, u"history"_s, u"paste"_s, u"Grüße"_s, u"copy"_s,
                                        u"panel"_s, u"émigré"_s, u"library"_s, u"42"_s, u"naïve"_s};
    QString text;
    text.reserve(length + 16);
    while (text.size() < length) {
        text += vocabulary.at(random.bounded(vocabulary.size()));
        text += random.bounded(12) == 0 ? u'\n' : u' ';
    }
    return text;
}

} // namespace

VaviLibrary makeBenchLibrary(int itemCount)
{
    QRandomGenerator random(20011);
    VaviLibrary library;
    library.items.reserve(itemCount);
    for (int i = 0; i < itemCount; ++i) {
        const int bucket = i % 20; // 14 short texts, 3 links, 2 long texts, 1 image
        const kit::Date date{726000000.0 - i * 37.25};
        const QUuid id = QUuid::fromRfc4122(QByteArray::number(qint64(i)).rightJustified(16, '0'));
        VaviItem item;
        if (bucket < 14) {
            item = VaviItem::make({.id = id, .kind = VaviKind::text, .text = words(random, 20 + random.bounded(180)),
                                   .appID = u"org.gnome.TextEditor"_s, .appName = u"Text Editor"_s, .date = date});
        } else if (bucket < 17) {
            item = VaviItem::make({.id = id, .kind = VaviKind::link,
                                   .text = u"https://www.example.com/articles/"_s + QString::number(i)
                                       + u"?ref=home&page=2"_s,
                                   .linkTitle = u"Article "_s + QString::number(i), .date = date});
        } else if (bucket < 19) {
            const QString body = words(random, 20'000 + random.bounded(80'000));
            item = VaviItem::make({.id = id, .kind = VaviKind::richText, .text = body,
                                   .rtf = "{\\rtf1\\ansi " + body.toUtf8() + "}",
                                   .html = "<html><body><p>" + body.toUtf8() + "</p></body></html>",
                                   .appID = u"org.libreoffice.LibreOffice"_s, .appName = u"LibreOffice"_s,
                                   .date = date});
        } else {
            const QString digest = VaviItem::digest(QByteArray::number(i));
            item = VaviItem::make({.id = id, .kind = VaviKind::image,
                                   .image = VaviImageInfo{u"public.png"_s, 1920, 1080, 2'400'000 + i, digest},
                                   .date = date});
        }
        item.timesCopied = 1 + random.bounded(20);
        library.items.append(std::move(item));
    }
    return library;
}
