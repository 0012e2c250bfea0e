/*
 * Previews one file at a time in a light window. showFile() empties the state, brings the window
 * up at once and posts the read to a worker, which loads the file, builds any text document and
 * queues the result back to take() on the UI thread. The generation number ties a result to its
 * request, so a slow read cannot replace a newer file. Painting, scrolling and clicks work only
 * from m_file and m_document, which stay empty until take() fills them.
 */
#include "app/common/preview/window/PreviewWindow.h"

#include "app/common/preview/kinds/FileFacts.h"
#include "app/common/preview/text/PreviewText.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QThread>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// One fixed light palette; textOf() builds its documents with Appearance::light so that their text
// suits this background.
const QColor background(0xfb, 0xfb, 0xfd);
const QColor primary(0x1d, 0x1d, 0x1f);
const QColor secondary(0x6e, 0x6e, 0x73);
const QColor accent(0x0a, 0x84, 0xff);

// A text file's document, made off the UI thread; null for other content and for RTF that
// cannot be read.
std::shared_ptr<QTextDocument> textOf(const PreviewFile &file)
{
    PreviewText::Document built;
    if (file.content == PreviewFile::Content::richText) {
        built = PreviewText::rich(file.rtf, Appearance::light);
    } else if (file.content == PreviewFile::Content::plainText) {
        built = PreviewText::plain(file.text, Appearance::light);
    }
    // The window sets the width it lays the text out at, so it keeps a copy of its own.
    return built ? std::shared_ptr<QTextDocument>(built->clone()) : nullptr;
}

} // namespace

PreviewWindow::PreviewWindow()
{
    // A tool window that floats with the panel and never takes the keyboard: the panel stays
    // where the person types.
    setFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    resize(defaultSize);
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::showFile(const QString &path, QWindow *above)
{
    // Raised before the read is posted; take() drops a result whose number is no longer the
    // current one.
    const quint64 generation = ++m_generation;
    m_path = path;
    // With no file held, paintEvent() draws the background alone and revealButton() is empty, so
    // the previous file can be neither seen nor clicked while the new one is read.
    m_file.reset();
    m_document.reset();
    m_scroll = 0;
    setTitle(QFileInfo(path).fileName());
    if (above) {
        setTransientParent(above);
        // Only a hidden window is placed. One already up keeps its position when the next file is
        // shown.
        if (!isVisible()) {
            const QRect around = above->geometry();
            QRect frame(QPoint(), size());
            frame.moveCenter(around.center());
            // Centred over a panel whose middle is at y 100, a window 480 high would start near y
            // -140, so its top is held at the screen's usable area.
            if (const QScreen *screen = above->screen())
                frame.moveTop(std::max(frame.top(), screen->availableGeometry().top()));
            setPosition(frame.topLeft());
        }
    }
    show();
    raise();
    update();
    // The window may be destroyed while the worker reads. The worker only carries this pointer; it
    // is tested on the UI thread.
    const QPointer<PreviewWindow> self(this);
    QThread *uiThread = QThread::currentThread();
    m_reader.post([self, generation, path, uiThread] {
        PreviewFile file = PreviewFile::load(path);
        // Reading RTF and building a document take long enough to stall the window, so the text
        // is made here too and handed to the UI thread ready to draw.
        std::shared_ptr<QTextDocument> document = textOf(file);
        // The clone belongs to the worker thread that made it, and Qt lets an object be pushed to
        // another thread only from its own, so the move has to happen here.
        if (document)
            document->moveToThread(uiThread);
        // The application receives the call, not the window, so it runs on the UI thread even when
        // the window has gone, and the document is released there too.
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, file = std::move(file), document = std::move(document)]() mutable {
                if (self)
                    self->take(generation, std::move(file), std::move(document));
            },
            Qt::QueuedConnection);
    });
}

void PreviewWindow::take(quint64 generation, PreviewFile file, std::shared_ptr<QTextDocument> document)
{
    // A file read for an earlier show is no longer wanted.
    if (generation != m_generation)
        return;
    // Text without a document cannot be drawn, so an RTF file that could not be read becomes a
    // card, which still offers the button.
    const bool text = file.content == PreviewFile::Content::plainText || file.content == PreviewFile::Content::richText;
    if (text && !document)
        file.content = PreviewFile::Content::card;
    m_document = text ? std::move(document) : nullptr;
    m_file = std::move(file);
    update();
    Q_EMIT loaded();
}

QRectF PreviewWindow::revealButton() const
{
    // An empty rectangle contains no point, so mouseReleaseEvent() needs no check of the content
    // kind. In a 640 by 480 window the button starts at (250, 310).
    if (!m_file || m_file->content != PreviewFile::Content::card)
        return {};
    const QSizeF button(140, 28);
    return {(width() - button.width()) / 2, height() / 2.0 + 70, button.width(), button.height()};
}

void PreviewWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(), size()), background);
    if (!m_file)
        return;
    switch (m_file->content) {
    case PreviewFile::Content::image: {
        // A picture is shrunk to fit but never enlarged. At 640 by 480 the room is 608 by 448, so
        // a picture of 1216 by 448 becomes 608 by 224 and is drawn at (16, 128).
        const QSizeF room(width() - 2 * padding, height() - 2 * padding);
        QSizeF fitted = m_file->image.size().toSizeF();
        if (fitted.width() > room.width() || fitted.height() > room.height())
            fitted = fitted.scaled(room, Qt::KeepAspectRatio);
        const QRectF target((width() - fitted.width()) / 2, (height() - fitted.height()) / 2, fitted.width(),
                            fitted.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_file->image);
        return;
    }
    case PreviewFile::Content::plainText:
    case PreviewFile::Content::richText:
        if (m_document) {
            // Set at each paint, so the lines wrap again after the window is resized.
            m_document->setTextWidth(width() - 2 * padding);
            // The clip is in document coordinates, so it starts at m_scroll. Scrolled by 100, the
            // document's y 100 lands at window y 16.
            painter.translate(padding, padding - m_scroll);
            m_document->drawContents(&painter, QRectF(0, m_scroll, width(), height()));
        }
        return;
    case PreviewFile::Content::card:
        paintCard(painter);
        return;
    }
}

// Called only for a card, so m_file is set and revealButton() is not empty.
void PreviewWindow::paintCard(QPainter &painter)
{
    const double centreX = width() / 2.0;
    const double centreY = height() / 2.0;
    const QMimeDatabase mimes;
    // Matching by extension goes by the name alone, so painting does not open the file on the UI
    // thread.
    const QIcon icon = QIcon::fromTheme(mimes.mimeTypeForFile(m_file->path, QMimeDatabase::MatchExtension).iconName(),
                                        QIcon::fromTheme(u"text-x-generic"_s));
    const QRectF iconBox(centreX - 48, centreY - 120, 96, 96);
    if (!icon.isNull()) {
        icon.paint(&painter, iconBox.toRect());
    } else {
        // A page with a folded corner when the theme has no icon.
        QPainterPath page;
        page.moveTo(iconBox.left() + 16, iconBox.top());
        page.lineTo(iconBox.right() - 36, iconBox.top());
        page.lineTo(iconBox.right() - 16, iconBox.top() + 20);
        page.lineTo(iconBox.right() - 16, iconBox.bottom());
        page.lineTo(iconBox.left() + 16, iconBox.bottom());
        page.closeSubpath();
        painter.setPen(QPen(secondary, 1.5));
        painter.setBrush(Qt::white);
        painter.drawPath(page);
    }
    QFont nameFont = painter.font();
    nameFont.setPixelSize(15);
    nameFont.setWeight(QFont::DemiBold);
    painter.setFont(nameFont);
    painter.setPen(primary);
    const QRectF nameBox(padding, centreY - 12, width() - 2 * padding, 22);
    painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignVCenter,
                     painter.fontMetrics().elidedText(FileFacts::oneLine(m_file->name), Qt::ElideMiddle,
                                                      static_cast<int>(nameBox.width())));
    QFont detailFont = nameFont;
    detailFont.setPixelSize(12);
    detailFont.setWeight(QFont::Normal);
    painter.setFont(detailFont);
    painter.setPen(secondary);
    painter.drawText(QRectF(padding, centreY + 14, width() - 2 * padding, 18), Qt::AlignHCenter | Qt::AlignVCenter,
                     m_file->description);

    // The same rectangle decides what is a click, so the drawn button and its active area cannot
    // drift apart.
    const QRectF button = revealButton();
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(button, button.height() / 2, button.height() / 2);
    painter.setPen(Qt::white);
    painter.drawText(button, Qt::AlignCenter, u"Show in Folder"_s);
}

void PreviewWindow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && revealButton().contains(event->position()) && m_file)
        Q_EMIT revealRequested(QUrl::fromLocalFile(m_file->path));
}

void PreviewWindow::wheelEvent(QWheelEvent *event)
{
    if (!m_document)
        return;
    // A document 1000 high in a window 480 high scrolls by at most 1000 + 32 - 480 = 552; one that
    // fits gives 0 and stays put.
    const double most = std::max(0.0, m_document->size().height() + 2 * padding - height());
    // A usual wheel notch is 120, which moves the text by 60 pixels; turning away from the person
    // goes back towards the top.
    m_scroll = std::clamp(m_scroll - event->angleDelta().y() / 2.0, 0.0, most);
    update();
}

} // namespace app
