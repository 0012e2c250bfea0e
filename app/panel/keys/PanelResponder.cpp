#include "app/panel/keys/PanelResponder.h"

#include "app/common/preview/image/ImageCopyFile.h"
#include "core/analysis/text/OpenableLink.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/models/panel/VaviPanelModel.h"

#include <QCoreApplication>
#include <QPointer>

namespace app {

namespace {

// A key that only changes what other keys mean, as a double tap is made of.
bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

} // namespace

PanelResponder::PanelResponder(Services services, QObject *parent) : QObject(parent), m_services(std::move(services))
{
}

PanelResponder::~PanelResponder() = default;

void PanelResponder::installMonitors()
{
    if (!m_monitors.empty())
        return;
    QPointer self(this);
    // The raw presses of the whole screen: the panel's own clicks among them, told apart by what
    // lies under the pointer.
    m_monitors.push_back(m_services.pointer.watch([self](platform::ModifierMonitor::Event event) {
        if (self && event.kind == platform::ModifierMonitor::Event::Kind::mouseDown)
            self->pointerPressed(self->m_services.host.pointerPlace());
    }));
    m_monitors.push_back(
        m_services.host.watchKeys([self](const KeyTranslator::Event &event, PanelHost::KeyWindow window) {
            return self && self->handleKeyDown(event, window);
        }));
}

void PanelResponder::removeMonitors()
{
    // Moved out first: ending a watch may come back here.
    std::vector<PanelHost::Watch> monitors = std::move(m_monitors);
    m_monitors.clear();
}

void PanelResponder::pointerPressed(PanelHost::Place place)
{
    switch (place) {
    case PanelHost::Place::elsewhere: m_services.host.hidePanel(Close::clickedOutside); break;
    case PanelHost::Place::otherWindow: m_services.host.hidePanel(Close::toVavi); break;
    // The panel and its preview take their own clicks.
    case PanelHost::Place::panel:
    case PanelHost::Place::preview: break;
    }
}

vavi::VaviPanelKeyRouter::Context PanelResponder::keyContext() const
{
    const vavi::VaviPanelModel &model = m_services.host.model();
    const bool actions = model.actions().mode() == vavi::VaviPanelMode::actions;
    return {
        .mode = model.actions().mode(),
        .fieldEmpty = actions ? model.actions().actionQuery().isEmpty() : model.search().query().isEmpty(),
        .composing = m_services.host.isComposing(),
        .quickLookOpen = m_services.host.isPreviewOpen(),
    };
}

bool PanelResponder::handleKeyDown(const KeyTranslator::Event &event, PanelHost::KeyWindow window)
{
    // Any key between two taps of a modifier ends the double tap, whichever window it went to;
    // the modifier's own press is one of the taps.
    if (m_services.resetTap && !isModifierKey(event.key))
        m_services.resetTap();
    PanelHost &host = m_services.host;
    if (!host.hasPanel())
        return false;
    const bool inPanel = window == PanelHost::KeyWindow::panel;
    // An open menu is the innermost thing: Escape closes it and leaves the panel open, and the
    // keys that move through it and choose are its own.
    if (inPanel && host.hasOpenMenu()) {
        if (event.key == Qt::Key_Escape)
            host.closeMenu();
        return event.key == Qt::Key_Escape;
    }
    if (!inPanel && !(window == PanelHost::KeyWindow::preview && host.isPreviewOpen()))
        return false;
    const vavi::VaviPanelKeyRoute route =
        vavi::VaviPanelKeyRouter::route(KeyTranslator::translate(event), keyContext());
    // In the preview only closing it is the panel's; every other key is the preview's own.
    if (!inPanel && route.kind() != vavi::VaviPanelKeyRoute::Case::closeQuickLook)
        return false;
    if (route.kind() == vavi::VaviPanelKeyRoute::Case::field)
        return false;
    act(route);
    return true;
}

void PanelResponder::act(const vavi::VaviPanelKeyRoute &route)
{
    PanelHost &host = m_services.host;
    using Case = vavi::VaviPanelKeyRoute::Case;
    switch (route.kind()) {
    case Case::panel:
        if (route.key())
            perform(host.model().handle(*route.key()));
        break;
    case Case::edit:
        if (route.command())
            host.sendEdit(*route.command());
        break;
    case Case::field: break;
    case Case::closeQuickLook:
        host.closePreview();
        host.focusPanel();
        break;
    case Case::close: host.hidePanel(Close::dismissed); break;
    case Case::settings:
        host.hidePanel(Close::toVavi);
        if (m_services.showSettings)
            m_services.showSettings();
        break;
    case Case::swallow: break;
    }
}

void PanelResponder::perform(const Effect &effect)
{
    PanelHost &host = m_services.host;
    using Case = Effect::Case;
    switch (effect.kind()) {
    case Case::pasted: {
        if (effect.outcome() != vavi::PasteOutcome::pasted)
            break;
        // The paster answers once the chord was typed; the margin lets the target take it
        // before the front comes back to the panel.
        m_services.scheduler.after(pasteSettleMargin, this, [this] { m_services.focus.pasteLanded(); }).detach();
        break;
    }
    case Case::quickLook:
        if (!host.hasPanel() || !effect.item())
            break;
        if (host.isPreviewOpen())
            host.closePreview();
        else
            host.showPreview(*effect.item());
        break;
    case Case::open: {
        // The model offers only web and mail addresses; asked again here, as the last step
        // before the desktop runs whatever handles the address.
        const std::optional<QUrl> url = effect.url();
        if (!url || !vavi::isOpenableLink(*url))
            break;
        host.hidePanel(Close::handedOff);
        m_services.workspace.openUrl(*url);
        break;
    }
    case Case::reveal: {
        QList<QUrl> files;
        for (const QUrl &url : effect.urls()) {
            if (url.isLocalFile())
                files.append(url);
        }
        if (files.isEmpty())
            break;
        host.hidePanel(Close::handedOff);
        m_services.workspace.reveal(files);
        break;
    }
    case Case::saveImage:
        if (effect.item())
            saveImageCopy(*effect.item());
        break;
    case Case::close: host.hidePanel(Close::dismissed); break;
    case Case::none:
    case Case::copied: break;
    }
}

void PanelResponder::updatePasteWatch(bool waiting)
{
    if (waiting) {
        if (m_pasteWatch)
            return;
        QPointer self(this);
        m_pasteWatch = m_services.pasteChords.watch([self] {
            if (self)
                self->m_services.host.model().pasteStack().personPasted();
        });
        return;
    }
    // Between two waits of one sequence the watch stays; it ends with the sequence.
    if (m_services.host.model().pasteStack().sequence())
        return;
    std::optional<platform::PasteChords::Watch> watch = std::move(m_pasteWatch);
    m_pasteWatch.reset();
}

void PanelResponder::saveImageCopy(const vavi::VaviItem &item)
{
    if (!m_services.imageBytes)
        return;
    QPointer self(this);
    m_services.imageBytes(item, [self, item](std::optional<QByteArray> bytes) {
        if (self && bytes && !bytes->isEmpty())
            self->saveImageBytes(item, *bytes);
    });
}

void PanelResponder::saveImageBytes(const vavi::VaviItem &item, const QByteArray &bytes)
{
    PanelHost &host = m_services.host;
    const std::optional<vavi::VaviTargetApp> target = host.model().target();
    host.hidePanel(Close::toVavi);
    QPointer self(this);
    host.chooseSaveFile(ImageCopyFile::proposedName(item.date, item.image),
                        [self, bytes, target](std::optional<QString> path) {
                            if (!self)
                                return;
                            if (path)
                                self->writeImage(*path, bytes, target);
                            else
                                self->handBackTo(target);
                        });
}

void PanelResponder::writeImage(const QString &path, const QByteArray &bytes,
                                const std::optional<vavi::VaviTargetApp> &target)
{
    if (!m_writer)
        m_writer = std::make_unique<kit::Worker>(QStringLiteral("Pellmar image save"), kit::Worker::drop, QThread::NormalPriority);
    QPointer self(this);
    m_writer->post([self, path, bytes, target] {
        const std::expected<void, QString> written = ImageCopyFile::write(path, bytes);
        const std::optional<QString> why = written ? std::nullopt : std::optional(written.error());
        // Back on the main thread, through the application object: this one may be gone.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, path, why, target] {
                if (self)
                    self->imageWritten(path, why, target);
            },
            Qt::QueuedConnection);
    });
}

void PanelResponder::imageWritten(const QString &path, const std::optional<QString> &why,
                                  const std::optional<vavi::VaviTargetApp> &target)
{
    if (!why) {
        Q_EMIT imageSaved(path);
        handBackTo(target);
        return;
    }
    Q_EMIT imageSaveFailed(*why);
    QPointer self(this);
    m_services.host.showSaveFailure(*why, [self, target] {
        if (self)
            self->handBackTo(target);
    });
}

void PanelResponder::handBackTo(const std::optional<vavi::VaviTargetApp> &target)
{
    if (target)
        m_services.focus.activate(*target);
}

} // namespace app
