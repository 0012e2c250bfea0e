/*
 * Serves the pasteboard from a cached snapshot that two paths refresh. An own write goes to Qt's
 * clipboard, caches what it wrote and moves the change count at once; another program's content
 * arrives from the watch's thread as a reading, which is queued to the main thread and taken
 * there. Both paths share the cache and the count, and both announce through a queued signal. The
 * window id learned after a write is what tells own content from foreign.
 */
#include "platform/x11/clipboard/SystemPasteboard.h"

#include "core/capture/VaviPrivacy.h"
#include "kit/system/PasteboardPrivacy.h"
#include "platform/x11/clipboard/PasteboardTypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

QByteArray uriLines(const QList<QUrl> &urls)
{
    QByteArray lines;
    for (const QUrl &url : urls)
        lines += url.toEncoded() + "\r\n";
    return lines;
}

// The list is never empty, since a type without a row yields its own name, so taking the first
// entry holds for every type: "public.rtf" gives "text/rtf".
QString target(const QString &type)
{
    return QString::fromUtf8(PasteboardTypes::targetsOfType(type).constFirst());
}

// The content in the order of the writes: files or URL, image, text, RTF, HTML, the own marker,
// the concealed markers, the source.
std::unique_ptr<QMimeData> mimeData(const vavi::VaviPayload &payload, const std::optional<QString> &sourceID)
{
    auto data = std::make_unique<QMimeData>();
    if (!payload.fileURLs.isEmpty()) {
        data->setData(QString(PasteboardTypes::uriListTarget), uriLines(payload.fileURLs));
        data->setData(QString(PasteboardTypes::gnomeFilesTarget), "copy\n" + uriLines(payload.fileURLs).replace("\r\n", "\n").chopped(1));
    } else if (payload.url) {
        // Strict parsing rejects a malformed address instead of repairing it; the URI list is then
        // left out while the other forms are still offered.
        if (const QUrl url(*payload.url, QUrl::StrictMode); url.isValid())
            data->setData(QString(PasteboardTypes::uriListTarget), uriLines({url}));
    }
    if (payload.image)
        data->setData(target(payload.image->type), payload.image->data);
    if (payload.text)
        data->setText(*payload.text);
    if (payload.rtf)
        data->setData(target(QString(PasteboardTypes::rtf)), *payload.rtf);
    if (payload.html)
        data->setData(target(QString(PasteboardTypes::html)), *payload.html);
    data->setData(QString(vavi::VaviPrivacy::ownType), QByteArray());
    if (payload.concealed) {
        data->setData(QString(vavi::VaviPayload::concealedType), QByteArray());
        data->setData(QString(PasteboardTypes::passwordHintTarget), "secret");
    }
    if (sourceID)
        data->setData(QString(kit::PasteboardPrivacy::sourceType), sourceID->toUtf8());
    return data;
}

} // namespace

SystemPasteboard::SystemPasteboard(QClipboard *clipboard, QObject *parent)
    : SystemPasteboard(clipboard, Options{}, parent)
{
}

SystemPasteboard::SystemPasteboard(QClipboard *clipboard, Options options, QObject *parent)
    : VaviPasteboard(parent), m_clipboard(clipboard)
{
    const QPointer<SystemPasteboard> self(this);
    m_watch = std::make_unique<ClipboardWatch>(
        options.displayName, options.timing, options.maxImageBytes, [self](ClipboardWatch::Reading reading) {
            // Handed to the main thread; dropped there when this object is gone.
            QMetaObject::invokeMethod(
                self.data(), [self, reading = std::move(reading)]() mutable {
                    if (self)
                        self->take(std::move(reading));
                },
                Qt::QueuedConnection);
        });
}

SystemPasteboard::~SystemPasteboard()
{
    // Stops and joins the watch's thread before anything it hands over could run.
    m_watch.reset();
}

QStringList SystemPasteboard::types() const
{
    return m_content ? m_content->types : QStringList();
}

std::optional<vavi::PasteboardSnapshot> SystemPasteboard::snapshot()
{
    if (!m_content || m_content->types.isEmpty())
        return std::nullopt;
    return m_content;
}

qint64 SystemPasteboard::write(const vavi::VaviPayload &payload, const std::optional<QString> &sourceID)
{
    // Qt's clipboard takes ownership of the data, hence the release. The window is learned only
    // afterwards, because it is this call that makes Qt's window the owner the server reports.
    m_clipboard->setMimeData(mimeData(payload, sourceID).release(), QClipboard::Clipboard);
    learnOwnWindow();
    // The program knows what it wrote: reading it back would only ask this same thread.
    m_content = payload.written(sourceID);
    ++m_changeCount;
    announce();
    return m_changeCount;
}

bool SystemPasteboard::copyClipboardToSelection()
{
    if (!m_clipboard->supportsSelection() || !m_clipboard->ownsClipboard())
        return false;
    const QMimeData *source = m_clipboard->mimeData(QClipboard::Clipboard);
    if (!source)
        return false;
    // The selection needs an object of its own: Qt's clipboard owns what each mode is given, and
    // the clipboard mode still holds the source.
    auto copy = std::make_unique<QMimeData>();
    for (const QString &format : source->formats())
        copy->setData(format, source->data(format));
    m_clipboard->setMimeData(copy.release(), QClipboard::Selection);
    return m_clipboard->ownsSelection();
}

void SystemPasteboard::take(ClipboardWatch::Reading reading)
{
    m_watching = true;
    // The zero test matters before the first own write, when no window is known: an emptied
    // clipboard also has owner 0 and would otherwise pass for own content, leaving the old
    // snapshot in place.
    if (reading.owner != 0 && reading.owner == m_ownWindow)
        return; // an own write, counted when it was made
    m_content = std::move(reading.content);
    if (reading.moment == ClipboardWatch::Moment::start)
        return; // what was there before the program started is no new copy
    ++m_changeCount;
    announce();
}

void SystemPasteboard::learnOwnWindow()
{
    // Learned once and kept; a failed attempt leaves 0, so the next write tries again.
    if (m_ownWindow != 0)
        return;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // Qt keeps one window for everything it puts on the clipboard; whatever that window owns
    // is ours.
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, 9, "CLIPBOARD"), nullptr), &std::free);
    if (!atom)
        return;
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr),
        &std::free);
    if (!owner || owner->owner == XCB_NONE)
        return;
    m_ownWindow = owner->owner;
    m_watch->setOwnWindow(m_ownWindow);
}

// Queues the signal, so a writer has its new count before listeners hear of the change: a write
// that moves the count from 4 to 5 returns 5, and changed() follows on a later turn of the event
// loop.
void SystemPasteboard::announce()
{
    QMetaObject::invokeMethod(this, [this] { Q_EMIT changed(); }, Qt::QueuedConnection);
}

} // namespace platform
