#include "app/panel/window/VaviPanelController.h"

#include "app/common/OwnAppIcon.h"

#include "app/common/pictures/DesktopIconIndex.h"
#include "app/panel/window/FirstShowWarmUp.h"
#include "app/panel/window/KeyPanel.h"
#include "app/panel/cards/PanelCards.h"
#include "app/panel/list/PanelListModel.h"
#include "app/common/pictures/PictureSet.h"
#include "app/panel/window/PanelPlacement.h"
#include "app/common/preview/PreviewMaker.h"
#include "app/common/preview/window/PreviewScratch.h"
#include "app/panel/window/PanelQmlModule.h"
#include "app/common/preview/window/VaviPanelQuickLook.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/records/VaviHistory.h"
#include "kit/files/UserDefaults.h"
#include "kit/house/HouseAppearance.h"
#include "kit/system/FreedMemory.h"
#include "platform/desktop/DesktopEntries.h"
#include "platform/x11/X11PanelWindow.h"
#include "platform/x11/XkbComposeTable.h"

#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QScreen>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace app {

// Everything the window shows, made on the first show and kept; destroyed in the reverse
// order, the window (with the root view) first and the QML engine last.
struct VaviPanelController::Views {
    std::unique_ptr<platform::X11PanelWindow> x11;
    std::unique_ptr<QQmlEngine> engine;
    // The view's types as they load on Qt's loader thread; made before the window so they load
    // while the window and the models are made, and dropped once the view is made from them.
    std::unique_ptr<QQmlComponent> loading;
    std::unique_ptr<PictureSet> pictures;
    std::unique_ptr<PreviewMaker> previews;
    std::unique_ptr<PanelListModel> list;
    std::unique_ptr<PanelCards> cards;
    std::unique_ptr<KeyPanel> panel;
    QPointer<QQuickItem> root;
    vavi::VaviPanelSettings seenSettings;
};

namespace {

GlassStyle::Metrics metricsOf(const vavi::VaviPanelSettings &panel)
{
    return GlassStyle::metrics(panel.size, panel.showsPreview);
}

QSizeF cardSize(const GlassStyle::Metrics &metrics)
{
    return {metrics.width, metrics.panelHeight()};
}

} // namespace

QString VaviPanelController::scratchRootPath(const std::optional<QString> &testTag)
{
    return PreviewScratch::standardRootPath(testTag);
}

void VaviPanelController::removeScratchFolder(const QString &root) { VaviPanelQuickLook::removeFolder(root); }

VaviPanelController::VaviPanelController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_quickLook(std::make_unique<VaviPanelQuickLook>(m_services.scratchRoot))
{
    // "Show in Folder" in the preview is the same request as revealing the copy's files.
    connect(m_quickLook.get(), &VaviPanelQuickLook::revealRequested, this,
            [this](const QUrl &file) { perform(vavi::VaviPanelEffect::reveal({file})); });
    // What the first show would load while the shortcut waits is loaded beside the idle
    // application instead; a show that comes first loads it itself.
    m_startWarmUpTimer = m_services.scheduler.after(startWarmUpDelay, this, [this] {
        // Qt keeps a thread's font engines for that thread alone: the view's fonts are matched
        // and opened on the UI thread, once the warm-up has read the font database.
        const QPointer<VaviPanelController> self(this);
        m_startWarmUp = warmUpAfterStart(m_services.entries.current(), DesktopIconIndex::currentTheme(),
                                         [self](StartWarmUpDrawn drawn) {
            QMetaObject::invokeMethod(
                self.data(),
                [self, drawn = std::move(drawn)] {
                    if (!self || self->m_views)
                        return;
                    GlassStyle::loadFonts();
                    self->m_windowIcon = windowIconOf(drawn.windowIcon);
                    // The first read of the front opens the window system connection it asks
                    // through (a connection, its handshake and its atoms: some 3 ms), which the
                    // first show would otherwise open while the shortcut waits. Only read.
                    (void)self->m_services.focus.readFront();
                },
                Qt::QueuedConnection);
        });
    });
}

VaviPanelController::~VaviPanelController() = default;

void VaviPanelController::setRouting(Routing routing)
{
    m_routing = std::move(routing);
}

vavi::VaviPanelModel &VaviPanelController::model()
{
    if (m_model)
        return *m_model;
    m_model = std::make_unique<vavi::VaviPanelModel>(m_services.engine, m_services.now, &m_services.scheduler,
                                                     m_services.calendar);
    // Both are delivered on a later turn of the event loop, as the model may announce in the
    // middle of its own work; `this` as context means nothing runs once the controller is gone.
    connect(&m_model->pasteStack(), &vavi::PanelPasteStack::sequenceChanged, this, [this] {
        const std::optional<vavi::VaviStackSequence> &sequence = m_model->pasteStack().sequence();
        const bool waiting = sequence && sequence->isWaiting;
        QTimer::singleShot(0, this, [this, waiting] {
            if (m_routing.updatePasteWatch)
                m_routing.updatePasteWatch(waiting);
        });
    });
    auto lastSelection = std::make_shared<std::optional<QUuid>>(m_model->search().selectedID());
    connect(&m_model->search(), &vavi::PanelSearchSession::selectedIDChanged, this, [this, lastSelection] {
        if (m_model->search().selectedID() == *lastSelection)
            return;
        *lastSelection = m_model->search().selectedID();
        QTimer::singleShot(0, this, [this] { followSelectionInQuickLook(); });
    });
    connect(m_model.get(), &vavi::VaviPanelModel::lateEffect, this, &VaviPanelController::perform);
    return *m_model;
}

KeyPanel *VaviPanelController::panel() const
{
    return m_views ? m_views->panel.get() : nullptr;
}

QQmlEngine *VaviPanelController::qmlEngine() const
{
    return m_views ? m_views->engine.get() : nullptr;
}

QQuickItem *VaviPanelController::rootView() const
{
    return m_views ? m_views->root.data() : nullptr;
}

PanelListModel *VaviPanelController::listModel() const
{
    return m_views ? m_views->list.get() : nullptr;
}

void VaviPanelController::perform(const vavi::VaviPanelEffect &effect)
{
    if (effect.kind() == vavi::VaviPanelEffect::Case::none)
        return;
    if (m_routing.performEffect)
        m_routing.performEffect(effect);
}

void VaviPanelController::showPanel()
{
    ++m_showNumber;
    if (m_services.commitLibraryDraft)
        m_services.commitLibraryDraft();
    const bool first = !m_views;
    if (first)
        m_startWarmUpTimer = {};
    KeyPanel &window = first ? makePanel() : *m_views->panel;
    // Without a compositor the cards draw no shadows.
    if (first)
        m_firstShowWarmUp = warmUpForFirstShow(window.translucency() == KeyPanel::Translucency::translucent
                                                   ? cardShadows(*m_metrics, m_services.houseAppearance)
                                                   : std::vector<FirstShowShadow>{});
    placePanel(window);
    // Keeping a window out of screen sharing and unhiding an application without activating
    // it have no counterpart on X11: both steps do nothing here.
    // The first show maps the window before its view is made: the window manager takes some
    // 25 ms to manage a new window, time the view is made in. Until its first frame the window
    // stays clear under a compositor; without one nothing is drawn into it until then.
    window.setOpacity(first ? 0 : 1);
    m_frontSinceShow = false;
    // Read before the map request, so the application in front is still the one to paste into,
    // and the question does not wait for the window manager taking the window in.
    const vavi::VaviPanelFocus::Front front = m_services.focus.readFront();
    window.showPanel();
    const std::optional<vavi::VaviTargetApp> target = m_services.focus.panelOpening(front);
    if (first) {
        connect(&window, &QQuickWindow::frameSwapped, this, [this] {
            if (m_views) {
                m_views->panel->setOpacity(1);
                // The preview column, held back from the first frame, is made before the next.
                if (QQuickItem *root = m_views->root)
                    QTimer::singleShot(0, root, [root] { root->setProperty("holdsPreview", false); });
            }
            // Making the view (the QML engine's start, the view's compilation, the first
            // frame's scratch) let go of some three megabytes the allocator would otherwise
            // keep for the rest of the run; handed back once the cards' entry motion is over.
            m_services.scheduler
                .after(firstShowSettledDelay, this,
                       [] {
                           kit::handBackFreedMemory();
                           // The search field has the focus by now, unless the panel has
                           // closed again, in which case the first key reads the table itself.
                           platform::XkbComposeTable::load();
                       })
                .detach();
        }, Qt::SingleShotConnection);
        loadView();
        watchSettings();
        Q_EMIT panelBuilt(&window);
    }
    window.raise();
    window.requestActivate();
    model().opened(target);
    // The show searched its history afresh after any new copy; what the first keystroke's
    // search would look up in it is looked up once the show has drawn, before a key can come.
    disconnect(m_typingReady);
    m_typingReady = connect(&window, &QQuickWindow::frameSwapped, this,
                            [this] { model().search().prepareForTyping(); }, Qt::SingleShotConnection);
    if (m_views)
        m_views->list->refreshAges();
    m_appearance.setShown(true);
    if (m_routing.installMonitors)
        m_routing.installMonitors();
}

void VaviPanelController::hidePanel(Close reason)
{
    if (m_routing.removeMonitors)
        m_routing.removeMonitors();
    m_quickLook->close();
    if (!m_views)
        return;
    // Already hidden or fading out: the focus keeper heard of it the first time.
    if (!m_appearance.shown())
        return;
    // A menu left open would still be open at the next show.
    m_views->panel->closeMenu();
    savePanelTopLeft(*m_views->panel);
    m_appearance.setShown(false);
    m_services.focus.panelClosed(reason);
    // The window leaves the screen once the cards have faded, unless a show came meanwhile.
    const quint64 hiddenAfterShow = m_showNumber;
    m_services.scheduler
        .after(unmapDelay, this,
               [this, hiddenAfterShow] {
                   if (m_appearance.shown() || hiddenAfterShow != m_showNumber)
                       return;
                   m_views->panel->hide();
                   Q_EMIT panelUnmapped();
               })
        .detach();
}

void VaviPanelController::applyMetrics(const GlassStyle::Metrics &metrics)
{
    if (!m_views)
        return;
    if (m_metrics == metrics)
        return;
    KeyPanel &window = *m_views->panel;
    const QPointF corner = PanelPlacement::cardTopLeft(window.geometry().toRectF());
    m_metrics = metrics;
    window.setCardFrame(corner, metrics);
}

void VaviPanelController::setReduceMotion(bool reduce)
{
    m_reduceMotion = reduce;
    if (QQuickItem *root = rootView())
        root->setProperty("reduceMotion", reduce);
}

void VaviPanelController::followSelectionInQuickLook()
{
    if (!m_model || !m_quickLook->isVisible())
        return;
    if (const std::optional<vavi::VaviItem> item = m_model->search().selected())
        m_quickLook->show(*item, m_services.engine, panel());
}

KeyPanel &VaviPanelController::makePanel()
{
    m_views = std::make_unique<Views>();
    Views &views = *m_views;
    startEngine();
    views.seenSettings = m_services.engine.settings().panel;
    m_metrics = GlassStyle::fitted(metricsOf(views.seenSettings), m_room);

    KeyPanel::Translucency translucency = KeyPanel::Translucency::translucent;
    if (QGuiApplication::platformName() == u"xcb"_s) {
        views.x11 = std::make_unique<platform::X11PanelWindow>();
        if (!views.x11->hasCompositor())
            translucency = KeyPanel::Translucency::opaque;
    }
    views.panel = std::make_unique<KeyPanel>(translucency, views.x11.get());
    KeyPanel &window = *views.panel;
    // Drawn beside the idle application; without it the window draws the application's.
    if (!m_windowIcon.isNull())
        window.setIcon(m_windowIcon);
    window.setCardFrame({0, 0}, *m_metrics);

    const QPointer<VaviPanelController> self(this);
    window.setOnClickWhileInactive([self] {
        if (self)
            self->m_services.focus.reclaim();
    });
    connect(&window, &KeyPanel::movedWhileVisible, this, [this] {
        if (m_views && m_views->panel->isVisible())
            savePanelTopLeft(*m_views->panel);
    });
    connect(&window, &QWindow::activeChanged, this, [this] {
        if (m_views && m_views->panel->isActive())
            m_frontSinceShow = true;
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive)
            resignedActive();
    });

    return window;
}

void VaviPanelController::startEngine()
{
    Views &views = *m_views;
    views.engine = std::make_unique<QQmlEngine>();
    if (m_services.networkFactory)
        views.engine->setNetworkAccessManagerFactory(m_services.networkFactory);
    PanelQmlModule::install(*views.engine, m_services.houseAppearance);
    // Loading the view's types (its files, their imports, Qt Quick's own registration) takes
    // Qt's loader thread some 30 ms, which a synchronous load would spend with the UI thread
    // waiting. Started here, it runs while the UI thread builds the window and the models.
    if (!m_services.view.isEmpty())
        views.loading = std::make_unique<QQmlComponent>(views.engine.get(), m_services.view, QQmlComponent::Asynchronous);
}

void VaviPanelController::loadView()
{
    Views &views = *m_views;
    views.pictures = std::make_unique<PictureSet>(m_services.engine, m_services.entries);
    // File rows, the files preview and the app glyphs draw through "image://panelpicture/…".
    views.pictures->pictures().install(*views.engine);
    views.previews = std::make_unique<PreviewMaker>(
        m_services.engine, PreviewMaker::Sources{.pictures = &views.pictures->pictures(),
                                                  .home = QDir::homePath(),
                                                  .browserName = m_services.browserName,
                                                  .scheduler = &m_services.scheduler});
    views.list = std::make_unique<PanelListModel>(model(), m_services.engine);
    views.cards = std::make_unique<PanelCards>(model(), m_services.engine);
    views.cards->setRoom(m_room);

    // Every effect the views ask for goes through the one routing.
    connect(views.previews.get(), &PreviewMaker::perform, this, &VaviPanelController::perform);
    connect(views.cards.get(), &PanelCards::effectRequested, this, &VaviPanelController::perform);
    connect(views.list.get(), &PanelListModel::commandClicked, this,
            [this](const QUuid &id) { perform(model().handle(vavi::VaviPanelKey::commandClick(id))); });
    connect(views.list.get(), &PanelListModel::pasteRequested, this,
            [this](const vavi::VaviItem &item) { perform(model().paste(item, std::nullopt)); });
    connect(views.list.get(), &PanelListModel::copyRequested, this,
            [this](const vavi::VaviItem &item) { perform(model().copy(item)); });

    if (m_services.view.isEmpty())
        return;
    // The loader thread is mostly still at the view's types here, and the UI thread would wait
    // for it doing nothing. It loads the fonts the view draws with meanwhile, which the view's
    // first texts would otherwise load one by one as they are laid out (some 6 ms of fontconfig
    // matches and faces at the first show).
    GlassStyle::loadFonts();
    // Joins the load started with the engine and waits for what is left of it.
    QQmlComponent component(views.engine.get(), m_services.view);
    views.loading.reset();
    const QVariantMap properties{
        {u"cards"_s, QVariant::fromValue<QObject *>(views.cards.get())},
        {u"listModel"_s, QVariant::fromValue<QObject *>(views.list.get())},
        {u"pictures"_s, QVariant::fromValue<QObject *>(&views.pictures->pictures())},
        {u"previews"_s, QVariant::fromValue<QObject *>(views.previews.get())},
        {u"shown"_s, m_appearance.shown()},
        {u"reduceMotion"_s, m_reduceMotion},
        {u"translucent"_s, views.panel->translucency() == KeyPanel::Translucency::translucent},
        {u"holdsPreview"_s, true},
    };
    QObject *made = component.createWithInitialProperties(properties);
    auto *root = qobject_cast<QQuickItem *>(made);
    if (!root) {
        if (component.isError())
            qWarning("The panel's view could not be made: %s", qPrintable(component.errorString()));
        delete made;
        return;
    }
    KeyPanel *window = views.panel.get();
    root->setParentItem(window->contentItem());
    root->setParent(window->contentItem());
    root->setSize(window->size().toSizeF());
    connect(window, &QWindow::widthChanged, root, [root](int width) { root->setWidth(width); });
    connect(window, &QWindow::heightChanged, root, [root](int height) { root->setHeight(height); });
    views.root = root;
    connect(&m_appearance, &VaviPanelAppearance::shownChanged, root,
            [root](bool shown) { root->setProperty("shown", shown); });
}

std::vector<FirstShowShadow> VaviPanelController::cardShadows(const GlassStyle::Metrics &metrics,
                                                              const kit::HouseAppearance *appearance)
{
    const kit::HouseScheme scheme =
        appearance && appearance->isDark() ? kit::HouseScheme::dark : kit::HouseScheme::light;
    const QColor wide = GlassStyle::color(u"shadowWide").value_or(kit::HouseDynamicColor{}).resolve(scheme);
    const QColor tight = GlassStyle::color(u"shadowTight").value_or(kit::HouseDynamicColor{}).resolve(scheme);
    // The search card is 58 high; the results card below it takes the rest.
    return {{.card = {metrics.width, 58}, .cornerRadius = GlassStyle::searchCardRadius, .wide = wide, .tight = tight},
            {.card = {metrics.width, metrics.resultsHeight},
             .cornerRadius = GlassStyle::resultsCardRadius,
             .wide = wide,
             .tight = tight}};
}

void VaviPanelController::watchSettings()
{
    connect(&m_services.engine, &vavi::VaviEngine::settingsChanged, this, [this] {
        const vavi::VaviPanelSettings panelSettings = m_services.engine.settings().panel;
        if (!m_views || panelSettings == m_views->seenSettings)
            return;
        m_views->seenSettings = panelSettings;
        QTimer::singleShot(0, this,
                           [this, panelSettings] { applyMetrics(GlassStyle::fitted(metricsOf(panelSettings), m_room)); });
    });
}

void VaviPanelController::placePanel(KeyPanel &window)
{
    const vavi::VaviPanelSettings &settings = m_services.engine.settings().panel;
    PanelPlacement::Input input;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        input.screens.append({screen->geometry().toRectF(), screen->availableGeometry().toRectF()});
        if (screen == QGuiApplication::primaryScreen())
            input.primary = input.screens.size() - 1;
    }
    input.mouse = QCursor::pos().toPointF();
    // The cards shrink to a screen too small for them, however large the settings ask them.
    if (const std::optional<QRectF> area = PanelPlacement::workArea(input))
        m_room = PanelPlacement::room(*area);
    m_metrics = GlassStyle::fitted(metricsOf(settings), m_room);
    if (m_views && m_views->cards)
        m_views->cards->setRoom(m_room);
    input.card = cardSize(*m_metrics);
    input.position = settings.position;
    input.stored = PanelPlacement::parseStored(m_services.defaults.value(QString(topLeftKey)));
    const std::optional<QPointF> corner = PanelPlacement::place(input);
    // Without any screen the window keeps its frame; the show goes on.
    if (!corner) {
        window.setCardFrame(PanelPlacement::cardTopLeft(window.geometry().toRectF()), *m_metrics);
        return;
    }
    window.setCardFrame(*corner, *m_metrics);
}

void VaviPanelController::savePanelTopLeft(const KeyPanel &window)
{
    m_services.defaults.setValue(QString(topLeftKey),
                                 PanelPlacement::storedValue(PanelPlacement::cardTopLeft(window.geometry().toRectF())));
}

void VaviPanelController::resignedActive()
{
    // X11 tells that the application lost the front some 0.4 s late: a panel shown again in
    // that gap would close on the news of the earlier loss. Only a loss after the panel itself
    // had the front counts. A move of the cards hands the pointer and, with some window
    // managers, the focus to the manager for its length; that is no loss either.
    if (m_appearance.shown() && (!m_frontSinceShow || (m_views && m_views->panel->isBeingMoved())))
        return;
    // Qt tells of that loss once 0.4 s pass without the focus coming back, and the window
    // manager can activate a panel shown again in the gap before the focus's arrival is read:
    // the late news then closed a panel that had the front. The X server knows where the focus is.
    if (m_views && m_views->x11 && m_views->panel->isVisible()
        && m_views->x11->hasInputFocus(static_cast<std::uint32_t>(m_views->panel->winId())))
        return;
    if (m_services.focus.vaviResignedActive())
        hidePanel(Close::lostFront);
}

} // namespace app
