/*
 * Turns a copy into a file and puts that file in the preview window. plan() only decides what to
 * show, touching no disk; show() carries it out, presenting a file copy directly, writing text at
 * once and writing a picture when the engine delivers its bytes. Both written kinds go through
 * write(), which deletes the previous folder first, so m_folder names the only one kept.
 * m_generation lets a late picture notice that another show or a close came in between.
 */
#include "app/common/preview/window/VaviPanelQuickLook.h"

#include "app/common/preview/window/PreviewWindow.h"
#include "app/common/preview/window/PreviewScratch.h"
#include "core/texts/UniformType.h"
#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"
#include "kit/foundation/Graphemes.h"

#include <QWindow>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Empty text counts as blank. A line break does not: baseName() turns it into "-" instead.
bool isBlank(QStringView text)
{
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

// Characters a file name must not carry: the path separator, the colon other systems read as
// one, and controls, which file managers and terminals show badly or act on.
bool isUnfitInName(QChar c)
{
    return c == u'/' || c == u':' || c.category() == QChar::Other_Control;
}

} // namespace

VaviPanelQuickLook::VaviPanelQuickLook(std::optional<QString> root, Presentation presentation, QObject *parent)
    : QObject(parent), m_root(std::move(root)), m_presentation(presentation)
{
}

VaviPanelQuickLook::~VaviPanelQuickLook()
{
    // A preview's file holds a copy's content: it goes with its owner.
    clear();
}

void VaviPanelQuickLook::removeFolder(const QString &root)
{
    PreviewScratch::remove(root);
}

QString VaviPanelQuickLook::baseName(const QString &title)
{
    // Cut before the blank test, so a title that opens with 60 spaces is named "Copy" even if
    // words follow.
    const QStringView prefix = kit::graphemePrefix(title, titleLength);
    if (isBlank(prefix))
        return u"Copy"_s;
    QString cleaned = prefix.toString();
    for (QChar &c : cleaned) {
        if (isUnfitInName(c))
            c = u'-';
    }
    QString name;
    qsizetype bytes = 0;
    bool full = false;
    // Adds whole characters until one does not fit, then takes no more, even a shorter one, so the
    // name stays an unbroken beginning of the title. Of 60 characters of 4 bytes each, 50 fill the
    // 200 bytes exactly and the 51st ends it.
    kit::forEachGrapheme(cleaned, [&](QStringView cluster) {
        if (full)
            return;
        const qsizetype size = cluster.toUtf8().size();
        if (bytes + size > baseNameBytes) {
            full = true;
            return;
        }
        bytes += size;
        name += cluster;
    });
    // One character longer than the whole limit leaves nothing; a hidden ".txt" would be worse.
    return name.isEmpty() ? u"Copy"_s : name;
}

std::optional<VaviPanelQuickLook::Plan> VaviPanelQuickLook::plan(const vavi::VaviItem &item)
{
    // Tested before the kind, so no kind of sensitive copy gets a plan, and without a plan show()
    // writes nothing.
    if (item.isSensitive)
        return std::nullopt;
    const auto textFile = [&item](const QString &extension) {
        return Plan{.source = Plan::Source::written,
                    .name = baseName(vavi::VaviPanelText::title(item)) + extension,
                    .bytes = item.plainText().toUtf8(),
                    .path = {}};
    };
    switch (item.kind) {
    case vavi::VaviKind::text:
    case vavi::VaviKind::link:
    case vavi::VaviKind::code:
        return textFile(u".txt"_s);
    case vavi::VaviKind::richText:
        // Keeps the name made from the title and swaps the plain text for the RTF bytes. Without
        // RTF data the copy is previewed as plain text.
        if (item.rtf) {
            Plan rich = textFile(u".rtf"_s);
            rich.bytes = item.rtf->bytes();
            return rich;
        }
        return textFile(u".txt"_s);
    case vavi::VaviKind::image: {
        // Without a picture record or a known extension the name is "Image.png". The bytes stay
        // empty here because show() asks the engine for them.
        std::optional<QString> extension;
        if (item.image)
            extension = vavi::UniformType::preferredExtension(item.image->type);
        return Plan{.source = Plan::Source::image,
                    .name = u"Image."_s + extension.value_or(u"png"_s),
                    .bytes = {},
                    .path = {}};
    }
    case vavi::VaviKind::file: {
        // Only the first URL counts: when it is not local there is no preview, even if a later one
        // is.
        const QList<QUrl> urls = item.fileURLs();
        if (urls.isEmpty() || !urls.constFirst().isLocalFile())
            return std::nullopt;
        return Plan{.source = Plan::Source::ownFile, .name = {}, .bytes = {}, .path = urls.constFirst().toLocalFile()};
    }
    case vavi::VaviKind::color:
        return std::nullopt;
    }
    return std::nullopt;
}

void VaviPanelQuickLook::show(const vavi::VaviItem &item, vavi::VaviEngine &engine, QWindow *above)
{
    // Leaves before the generation is raised, so a copy without a preview does not cancel a
    // picture still being loaded.
    const std::optional<Plan> planned = plan(item);
    if (!planned)
        return;
    const quint64 generation = ++m_generation;
    switch (planned->source) {
    case Plan::Source::ownFile:
        // The scratch file of the copy before is no longer shown: it goes now, not at close.
        dropFolder();
        present(QUrl::fromLocalFile(planned->path), above);
        return;
    case Plan::Source::written:
        if (const std::optional<QUrl> url = write(planned->name, planned->bytes))
            present(*url, above);
        return;
    case Plan::Source::image: {
        // The panel's window may be gone when the bytes arrive; present() then gets null, which it
        // accepts.
        const QPointer<QWindow> window(above);
        engine.pasting().loadImageData(item.id, this, [this, generation, window, name = planned->name](vavi::VaviEngine::Bytes bytes) {
            if (generation != m_generation || !bytes)
                return;
            if (const std::optional<QUrl> url = write(name, *bytes))
                present(*url, window);
        });
        return;
    }
    }
}

void VaviPanelQuickLook::close()
{
    // Raised first, so a picture still on its way cannot bring the preview back. The window is
    // hidden, not destroyed, and serves the next show.
    ++m_generation;
    if (m_window)
        m_window->hide();
    m_presented = false;
    clear();
}

void VaviPanelQuickLook::clear()
{
    m_urls.clear();
    dropFolder();
}

void VaviPanelQuickLook::dropFolder()
{
    if (m_folder) {
        PreviewScratch::remove(*m_folder);
        m_folder.reset();
    }
}

bool VaviPanelQuickLook::isVisible() const
{
    if (m_presentation == Presentation::none)
        return m_presented;
    // Asks the window itself, since it can be hidden without close() being called.
    return m_window && m_window->isVisible();
}

std::optional<QUrl> VaviPanelQuickLook::write(const QString &name, const QByteArray &bytes)
{
    // Runs before anything can fail, so the old folder goes even when no new file is written.
    dropFolder();
    if (!m_root)
        return std::nullopt;
    const std::optional<PreviewScratch::Written> written = PreviewScratch::write(*m_root, name, bytes);
    if (!written)
        return std::nullopt;
    m_folder = written->folder;
    return QUrl::fromLocalFile(written->file);
}

void VaviPanelQuickLook::present(const QUrl &url, QWindow *above)
{
    m_urls = {url};
    m_presented = true;
    if (m_presentation == Presentation::none)
        return;
    // Read before showFile(), because showing and raising the window may move the activation away
    // from the panel.
    const bool aboveWasActive = above && above->isActive();
    if (!m_window) {
        m_window = std::make_unique<PreviewWindow>();
        connect(m_window.get(), &PreviewWindow::revealRequested, this, &VaviPanelQuickLook::revealRequested);
    }
    m_window->showFile(url.toLocalFile(), above);
    // The panel keeps the keyboard while its preview is up.
    if (aboveWasActive && !above->isActive())
        above->requestActivate();
}

} // namespace app
