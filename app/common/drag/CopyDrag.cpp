#include "app/common/drag/CopyDrag.h"

#include "core/analysis/text/OpenableLink.h"
#include "core/capture/engine/VaviEngine.h"
#include "platform/x11/clipboard/PasteboardTypes.h"

#include <QDrag>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace app {

namespace {

namespace Types = platform::PasteboardTypes;

// The targets of a type that are MIME types: the table also lists the protocol's own names
// ("UTF8_STRING"), which Qt makes from "text/plain" by itself.
QList<QByteArray> mimeTargets(const QString &type)
{
    QList<QByteArray> targets;
    for (const QByteArray &target : Types::targetsOfType(type)) {
        if (target.contains('/'))
            targets.append(target);
    }
    return targets;
}

void putText(QMimeData &data, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    for (const QByteArray &target : mimeTargets(QString(Types::plainText)))
        data.setData(QString::fromLatin1(target), utf8);
}

// Only these schemes leave as URLs; any other link is dragged as the text it is.
std::optional<QUrl> webURL(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QUrl url(text->trimmed(), QUrl::StrictMode);
    if (!vavi::isOpenableLink(url))
        return std::nullopt;
    return url;
}

} // namespace

std::unique_ptr<QMimeData> CopyDrag::mimeData(const vavi::VaviItem &item, const std::optional<QByteArray> &imageBytes)
{
    auto data = std::make_unique<QMimeData>();
    fill(*data, item, imageBytes);
    return data;
}

void CopyDrag::fill(QMimeData &data, const vavi::VaviItem &item, const std::optional<QByteArray> &imageBytes)
{
    switch (item.kind) {
    case vavi::VaviKind::file:
        if (const QList<QUrl> urls = item.fileURLs(); !urls.isEmpty() && urls.constFirst().isLocalFile()) {
            data.setData(QString(Types::uriListTarget), urls.constFirst().toEncoded() + "\r\n");
            return;
        }
        break;
    case vavi::VaviKind::image:
        if (imageBytes && item.image) {
            if (const QList<QByteArray> targets = mimeTargets(item.image->type); !targets.isEmpty()) {
                data.setData(QString::fromLatin1(targets.constFirst()), *imageBytes);
                return;
            }
        }
        break;
    case vavi::VaviKind::link:
        if (const std::optional<QUrl> url = webURL(kit::textOf(item.text))) {
            const QString text = url->toString(QUrl::FullyEncoded);
            // text/x-moz-url is UTF-16: the URL, a line break, the title.
            const QString moz = text + u"\n"_s + text;
            data.setData(QString(Types::mozURLTarget),
                          QByteArray(reinterpret_cast<const char *>(moz.utf16()), moz.size() * 2));
            data.setData(QString(Types::uriListTarget), url->toEncoded() + "\r\n");
            putText(data, text);
            return;
        }
        break;
    default:
        break;
    }
    putText(data, item.plainText());
    if (item.kind == vavi::VaviKind::richText && item.rtf) {
        if (const QList<QByteArray> targets = mimeTargets(QString(Types::rtf)); !targets.isEmpty())
            data.setData(QString::fromLatin1(targets.constFirst()), item.rtf->bytes());
    }
}

CopyDrag::CopyDrag(vavi::VaviEngine &engine, QObject *parent)
    : QObject(parent), m_engine(engine), m_starter([](std::unique_ptr<QMimeData> data, QObject *source) {
          // Run once the pointer event that started it is handled: the drag turns the event
          // loop until the drop. The drag belongs to its source and Qt deletes it afterwards.
          // The drag takes the data object itself, not a copy of its formats, so a target in
          // this process sees what its maker put there; until then the source holds it, and
          // takes it along should it go first.
          QMimeData *held = data.release();
          held->setParent(source);
          QMetaObject::invokeMethod(
              source,
              [source, held] {
                  held->setParent(nullptr);
                  auto *drag = new QDrag(source);
                  drag->setMimeData(held);
                  drag->exec(Qt::CopyAction, Qt::CopyAction);
              },
              Qt::QueuedConnection);
      })
{
}

void CopyDrag::prepare(const vavi::VaviItem &item)
{
    const quint64 press = ++m_press;
    m_pending = Pending{.id = item.id, .bytes = std::nullopt, .wantsStart = false, .item = std::nullopt, .source = {}};
    if (item.kind != vavi::VaviKind::image)
        return;
    m_engine.pasting().loadImageData(item.id, this, [this, press](std::optional<QByteArray> bytes) {
        if (press != m_press || !m_pending)
            return;
        m_pending->bytes = std::move(bytes);
        if (m_pending->wantsStart && m_pending->item) {
            Pending pending = std::move(*m_pending);
            m_pending.reset();
            if (pending.source)
                run(*pending.item, *pending.bytes, pending.source);
        }
    });
}

void CopyDrag::start(const vavi::VaviItem &item, QObject *source)
{
    if (!m_pending || m_pending->id != item.id)
        prepare(item);
    if (item.kind == vavi::VaviKind::image && !m_pending->bytes) {
        m_pending->wantsStart = true;
        m_pending->item = item;
        m_pending->source = source;
        return;
    }
    const std::optional<QByteArray> bytes = m_pending->bytes.value_or(std::nullopt);
    m_pending.reset();
    run(item, bytes, source);
}

void CopyDrag::cancel()
{
    ++m_press;
    m_pending.reset();
}

void CopyDrag::run(const vavi::VaviItem &item, const std::optional<QByteArray> &imageBytes, QObject *source)
{
    m_starter(m_dataMaker(item, imageBytes), source);
}

} // namespace app
