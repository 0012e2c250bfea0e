/*
 * Runs the library window: builds it at the first show, hides and shows it after that, and joins
 * the view model, the views and the desktop. The constructor makes only what needs no window;
 * makeWindow() adds the column models, the view and the connections, in an order that later steps
 * rely on. Keys pass through keyContext() and LibraryKeys::decide() to perform(), while the views'
 * requests come in through the closures of LibraryActions. Work that ends later (loading an image,
 * choosing a file, writing it) holds the controller by a QPointer and checks it before going on.
 */
#include "app/library/window/LibraryWindowController.h"

#include "app/library/LibraryQmlModule.h"
#include "app/library/cards/CardDragWatch.h"
#include "app/library/columns/LibraryColumns.h"
#include "app/library/detail/LibraryDetailModel.h"
#include "app/library/keys/LibraryKeyFilter.h"
#include "app/library/list/LibraryFileSizes.h"
#include "app/library/list/LibraryLanguages.h"
#include "app/library/list/LibraryListModel.h"
#include "app/library/sidebar/LibrarySidebarModel.h"
#include "app/library/sidebar/SidebarStatusModel.h"
#include "app/library/window/FloatingPanel.h"
#include "app/library/window/LibraryDesktop.h"
#include "app/library/window/LibraryHost.h"
#include "app/library/window/LibraryStackPaste.h"
#include "app/common/FramedWindowFit.h"
#include "app/common/WindowFrame.h"
#include "app/common/ViewWindow.h"
#include "app/common/pictures/ViewPictures.h"
#include "app/common/preview/image/ImageCopyFile.h"
#include "app/common/preview/image/ImageSaveDialogs.h"
#include "app/common/preview/PreviewMaker.h"
#include "app/common/preview/window/VaviPanelQuickLook.h"
#include "kit/concurrency/Worker.h"
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PasteService.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/records/VaviHistory.h"
#include "kit/files/UserDefaults.h"
#include "platform/ShareService.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace app {

LibraryWindowController::LibraryWindowController(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services)),
      m_ownDesktop(m_services.desktop ? nullptr : LibraryDesktop::none()),
      m_ownPanel(m_services.panel ? nullptr : FloatingPanel::none()),
      m_ownHost(m_services.host ? nullptr : LibraryHost::alone()),
      m_desktop(m_services.desktop ? *m_services.desktop : *m_ownDesktop),
      m_panel(m_services.panel ? *m_services.panel : *m_ownPanel),
      m_host(m_services.host ? *m_services.host : *m_ownHost),
      m_quickLook(std::make_unique<VaviPanelQuickLook>(m_services.scratchRoot)),
      m_languages(std::make_unique<LibraryLanguages>()), m_fileSizes(std::make_unique<LibraryFileSizes>())
{
    // These closures hold the controller directly, since it owns the stack they are given to. The
    // target is asked for at each paste, not now, so the view model is not made just by
    // constructing the controller.
    m_stack = std::make_unique<LibraryStackPaste>(LibraryStackPaste::Services{
        .boardItems = [this](const QUuid &board) {
            QList<QUuid> ids;
            for (const vavi::VaviItem &item : m_services.engine.boards().itemsIn(board))
                ids.append(item.id);
            return ids;
        },
        .target = [this] { return model().target(); },
        .hideOurWindows = [this] { m_host.hideOurWindows(); },
        .activate = [this](const vavi::VaviTargetApp &app) { m_desktop.activate(app); },
        .showPanel = [this] { m_panel.showPanel(); },
        .addToStack = [this](const QUuid &id) { m_panel.addToPanelStack(id); },
        .scheduler = m_services.scheduler,
    });
    m_actions = std::make_unique<LibraryActions>(closures());
}

LibraryWindowController::~LibraryWindowController()
{
    // The application object may already be gone when this runs. If no window was ever built no
    // filter was installed, and removing it then does nothing.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool LibraryWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees the events of other objects too, so the receiver is
    // checked along with the type. The flag lets only the first quit event emit the signal.
    if (event->type() == QEvent::Quit && watched == QCoreApplication::instance() && !m_quitting) {
        m_quitting = true;
        Q_EMIT quittingChanged();
    }
    // Nothing is held back: the quit event itself goes on to the application as well.
    return false;
}

LibraryActions::Closures LibraryWindowController::closures()
{
    // Those that reach the controller hold it weakly: a view that outlives it does nothing.
    const QPointer<LibraryWindowController> self(this);
    // Turns a member function of one argument into a closure: the one made from share, called with
    // an item, runs share(item) while the controller lives and does nothing afterwards.
    const auto weakly = [self](auto method) {
        return [self, method](const auto &argument) {
            if (self)
                (self.data()->*method)(argument);
        };
    };
    // Opening and revealing capture the workspace instead of the controller, so they need no such
    // check and go on working without it.
    return LibraryActions::Closures{
        .quickLook = weakly(&LibraryWindowController::toggleQuickLook),
        .saveImage = weakly(&LibraryWindowController::saveImage),
        .share = weakly(&LibraryWindowController::share),
        .open = LibraryActions::opener(m_services.workspace),
        .reveal = LibraryActions::revealer(m_services.workspace),
        .pasteAsStack = weakly(&LibraryWindowController::pasteAsStack),
        .settings = [self](std::optional<ShellWindows::SettingsPage> page) {
            if (self)
                self->m_host.openSettings(page);
        },
    };
}

// Called by makeWindow() when there is a view to build. The pointer in m_pictures is copied into
// several services here, so it must be set before this runs; setting it later would not reach the
// models.
void LibraryWindowController::makeColumnModels()
{
    const QPointer<LibraryWindowController> self(this);
    // The desktop is asked at each call rather than once here; with the controller gone the name
    // is empty, the same answer as for a desktop that names no browser.
    const auto browserName = [self] { return self ? self->m_desktop.browserName() : QString(); };
    m_list = std::make_unique<LibraryListModel>(LibraryListModel::Services{
        .model = model(),
        .actions = *m_actions,
        .languages = *m_languages,
        .fileSizes = *m_fileSizes,
        .now = [clock = m_services.clock] { return clock->now(); },
        .browserName = browserName,
        .canShare = [self] { return self && self->m_services.sharing.isAvailable(); },
        .pictures = m_pictures,
    });
    m_sidebar = std::make_unique<LibrarySidebarModel>(model(), m_ui);
    m_dragWatch = std::make_unique<CardDragWatch>(m_services.scheduler);
    m_status = std::make_unique<SidebarStatusModel>(SidebarStatusModel::Services{
        .engine = m_services.engine,
        .scheduler = m_services.scheduler,
        .now = [clock = m_services.clock] { return clock->now(); },
        .calendar = m_services.calendar,
        .openSettings = [self] {
            if (self)
                self->m_actions->openSettings();
        },
        .openPrivacySettings = [self] {
            if (self)
                self->m_actions->openPrivacySettings();
        },
    });
    ViewPictures *pictures = m_pictures;
    // Has to exist before the detail model, which receives a bare pointer to it below.
    m_previews = std::make_unique<PreviewMaker>(m_services.engine, PreviewMaker::Sources{
                                                                       .pictures = pictures,
                                                                       .home = QDir::homePath(),
                                                                       .browserName = browserName,
                                                                       .scheduler = &m_services.scheduler,
                                                                   });
    m_detail = std::make_unique<LibraryDetailModel>(LibraryDetailModel::Services{
        .model = model(),
        .languages = *m_languages,
        .fileSizes = *m_fileSizes,
        .scheduler = m_services.scheduler,
        .now = [clock = m_services.clock] { return clock->now(); },
        .home = QDir::homePath(),
        .pictures = pictures,
        .previews = m_previews.get(),
        .actions = m_actions.get(),
        .browserName = browserName,
        .canShare = [self] { return self && self->m_services.sharing.isAvailable(); },
        // Longer than a held key's repeat (25 to 40 ms) with room for a late turn of a busy
        // event loop, and short enough that the pane seems to follow the key's release.
        .selectionRest = 0.1,
    });
}

// This getter and the four after it hand out the column models as plain QObject pointers, still
// owned by the controller. They give null until makeColumnModels() has run, which is why
// makeWindow() calls that before it builds the view. With an empty view they stay null.
QObject *LibraryWindowController::detailPaneObject() const
{
    return m_detail.get();
}

QObject *LibraryWindowController::dragWatchObject() const
{
    return m_dragWatch.get();
}

QObject *LibraryWindowController::sidebarObject() const
{
    return m_sidebar.get();
}

QObject *LibraryWindowController::statusObject() const
{
    return m_status.get();
}

QObject *LibraryWindowController::listObject() const
{
    return m_list.get();
}

vavi::VaviLibraryViewModel &LibraryWindowController::model()
{
    // Whoever asks first causes the model to be made, and everyone after that shares it, so a
    // target or a selection set before the window exists is still there when it opens.
    if (!m_model) {
        m_model = std::make_unique<vavi::VaviLibraryViewModel>(m_services.engine, m_services.clock,
                                                               m_services.calendar, QLocale());
        // Made before the window (the settings' pinboards page asks for it too), it follows the
        // history only while the window is up.
        m_model->setShown(m_window && m_window->isVisible());
    }
    return *m_model;
}

// Brings the window up, whether it is new, hidden or merely covered. The steps before
// window.show() are done while the window has not yet taken the front, and their order matters.
void LibraryWindowController::show()
{
    // A panel that is already fading out is left to finish.
    if (m_panel.panelShown())
        m_panel.hidePanelForOurWindow();
    // Asked before the window is activated: afterwards the application in front would be this one,
    // which is passed over, and the target would remain whatever was noted earlier.
    rememberFrontApp();
    // Built on the first call only; later calls bring back the same window with its views and
    // models as they were left.
    QQuickWindow &window = m_window ? *m_window : makeWindow();
    // X11 offers no way to keep a window out of screen sharing: the setting changes nothing here.
    m_services.engine.capture().checkPasteboard();
    // The list catches up with the copies made while it was hidden before the window draws.
    model().setShown(true);
    // A window that is already visible behind others is not brought up by show() alone, so it is
    // raised and asks for activation as well.
    window.show();
    window.raise();
    window.requestActivate();
    m_host.adopt(window);
}

// Makes the application in front the target of pastes, unless it is this one or none is known;
// then the last target stays. Going from an editor to the library therefore keeps the editor as
// the target.
void LibraryWindowController::rememberFrontApp()
{
    const std::optional<vavi::VaviTargetApp> front = m_desktop.frontmost();
    if (front && front->pid != m_services.ownPID)
        model().setTarget(front);
}

// Runs at each activation the desktop reports once the window is built, so the target follows the
// person from one application to another while the library stays open.
void LibraryWindowController::noteActivation()
{
    rememberFrontApp();
}

// Builds the window and everything that depends on it, without showing it. The engine, the
// pictures and the column models come before the view that uses them; the signals are connected
// once the window exists and has been placed.
QQuickWindow &LibraryWindowController::makeWindow()
{
    // Makes the model if nobody has asked for it yet. The handlers connected below use m_model
    // without a null check and rely on this call.
    vavi::VaviLibraryViewModel &viewModel = model();
    QVariantMap properties;
    QQmlEngine *engine = nullptr;
    // With an empty view the window is made with no engine and no properties, and the column
    // models are not made either.
    if (!m_services.view.isEmpty()) {
        engine = &m_host.qmlEngine();
        LibraryQmlModule::install(*engine, m_services.appearance);
        // Belongs between its neighbours: the host is asked for pictures once its engine is there,
        // and makeColumnModels() copies the pointer.
        m_pictures = m_host.pictures();
        makeColumnModels();
        properties = {
            {u"controller"_s, QVariant::fromValue<QObject *>(this)},
            {u"model"_s, QVariant::fromValue<QObject *>(&viewModel)},
            {u"ui"_s, QVariant::fromValue<QObject *>(&m_ui)},
            {u"actions"_s, QVariant::fromValue<QObject *>(m_actions.get())},
            {u"mainMenu"_s, QVariant::fromValue<QObject *>(m_host.mainMenu())},
        };
    }
    std::unique_ptr<QQuickWindow> window =
        makeViewWindow(engine, m_services.view, properties, u"Pellmar Clipboard"_s, WindowFrame::minimum);
    m_window = std::move(window);
    placeWindow(*m_window);
    // Placed again once framed, should the frame then not fit the screen.
    new FramedWindowFit(*m_window, [this] { placeWindow(*m_window); });

    // From here on eventFilter() hears the application's quit event; the destructor takes the
    // filter out again.
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
    // Closing only hides the window; the preview goes with it.
    connect(m_window.get(), &QWindow::visibleChanged, this, [this](bool visible) {
        // Only hiding is dealt with here, since show() tells the model before the window becomes
        // visible.
        if (visible)
            return;
        // A hidden library does nothing for each new copy.
        m_model->setShown(false);
        m_quickLook->close();
        // What was typed in the detail pane is kept at once, not when the hidden editor's wait
        // ends.
        m_model->edits().keepDraft();
    });
    // The four signals come separately. Dragging the top left corner changes x, y, width and
    // height, so saveFrame() may run four times for one step, each time storing the whole
    // geometry.
    for (auto changed : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(m_window.get(), changed, this, &LibraryWindowController::saveFrame);

    const QPointer<LibraryWindowController> self(this);
    // The first function only says whether a key would be taken; the second carries out its effect
    // too. Both answer false once the controller is gone, which leaves the key to others.
    m_keyFilter = std::make_unique<LibraryKeyFilter>(
        [self](const KeyTranslator::Event &key, const QWindow *in) { return self && self->takesKey(key, in); },
        [self](const KeyTranslator::Event &key, const QWindow *in) { return self && self->handleKey(key, in); });
    // Kept in a member because the watch lasts only as long as its handle.
    m_activationWatch = m_desktop.watchActivations([self] {
        if (self)
            self->noteActivation();
    });
    // Quick Look follows a new selection while it is up; the selection at this moment is not new.
    m_followedSelection = viewModel.selectedID();
    connect(&viewModel, &vavi::VaviLibraryViewModel::selectedIDChanged, this, [this] {
        // A signal that brings the id already followed is passed over, so the preview is not shown
        // again for the same copy.
        if (m_model->selectedID() == m_followedSelection)
            return;
        m_followedSelection = m_model->selectedID();
        // Queued so that the preview is refreshed after the model has finished its change. If the
        // selection goes from A to B to C before the event loop turns, two calls are waiting and
        // both find C.
        QMetaObject::invokeMethod(this, &LibraryWindowController::refreshQuickLook, Qt::QueuedConnection);
    });
    // The value of detail() is worked out from the model at each reading and not stored, so the
    // model's signals have to announce it. They may do so when the answer is still the same.
    for (auto changed : {&vavi::VaviLibraryViewModel::sectionChanged, &vavi::VaviLibraryViewModel::layoutChanged,
                         &vavi::VaviLibraryViewModel::itemsChanged})
        connect(&viewModel, changed, this, &LibraryWindowController::detailChanged);
    // Comes last, so a listener receives a window that is placed and connected but that show() has
    // not yet put on the screen.
    Q_EMIT windowBuilt(m_window.get());
    return *m_window;
}

// Reads the stored frame anew at each call, so the second placing, once the window is framed, goes
// by what is stored at that moment.
void LibraryWindowController::placeWindow(QQuickWindow &window)
{
    FramedWindowFit::place(window, m_services.defaults.value(QString(WindowFrame::key)), window.minimumSize(),
                           &WindowFrame::firstSize);
}

void LibraryWindowController::saveFrame()
{
    // Only a frame the person can see is theirs; the placing before the first show is ours.
    if (!m_window || !m_window->isVisible())
        return;
    // The geometry of a QWindow leaves out the window manager's frame, so the stored value
    // describes the content area and has to be read back as such.
    m_services.defaults.setValue(QString(WindowFrame::key), WindowFrame::stored(m_window->geometry()));
}

double LibraryWindowController::listWidth() const
{
    return LibraryColumns::storedWidth(m_services.defaults.value(QString(LibraryColumns::listWidthKey)));
}

// Compares the width as dragged() returns it, not the one passed in, so a drag that ends in the
// same stored width writes and signals nothing. While nothing is stored yet the width is written
// even if it equals the one listWidth() falls back on, which records it as chosen.
void LibraryWindowController::setListWidth(double width)
{
    const double stored = LibraryColumns::dragged(width, 0);
    if (stored == listWidth() && m_services.defaults.contains(QString(LibraryColumns::listWidthKey)))
        return;
    m_services.defaults.setValue(QString(LibraryColumns::listWidthKey), stored);
    Q_EMIT listWidthChanged();
}

// An open pinboard wins over the layout: with the grid layout set and a board open the answer is
// "pinboard". Before there is a model it is "list".
QString LibraryWindowController::detail() const
{
    if (m_model && m_model->currentPinboard())
        return u"pinboard"_s;
    if (m_model && m_model->layout() == vavi::VaviLibraryLayout::grid)
        return u"grid"_s;
    return u"list"_s;
}

// Gathers what LibraryKeys::decide() needs to know at this moment. It is built again for each
// question, so no earlier focus, selection or query is carried over.
LibraryKeys::Context LibraryWindowController::keyContext(const QWindow *window)
{
    LibraryKeys::Context context;
    context.inWindow = m_window && window == m_window.get();
    // For another window, or before ours exists, the remaining fields keep their defaults; the
    // lines below use m_window without a further check.
    if (!context.inWindow)
        return context;
    const QQuickItem *focus = m_window->activeFocusItem();
    // The member is read directly because dialogs() would create the dialogs, and perhaps an
    // engine, just to learn that none is open.
    context.modal = QGuiApplication::modalWindow() != nullptr || (m_dialogs && m_dialogs->window());
    // An item counts as a text field when it accepts an input method, whatever its type, so a new
    // kind of editor needs no entry here.
    context.textFocus = focus && focus->inputMethodQuery(Qt::ImEnabled).toBool();
    vavi::VaviLibraryViewModel &viewModel = model();
    context.layout = viewModel.layout();
    context.boardSection = viewModel.currentPinboard().has_value();
    // Five until the card page has written its own number.
    context.gridColumns = m_ui.gridColumns();
    context.quickLookVisible = m_quickLook->isVisible();
    context.queryEmpty = viewModel.query().isEmpty();
    context.selected = viewModel.selected();
    return context;
}

// Comes to the same decision as handleKey() would from the same state, but performs nothing, so
// asking does not use up the key.
bool LibraryWindowController::takesKey(const KeyTranslator::Event &key, const QWindow *window)
{
    return LibraryKeys::decide(key, keyContext(window)).swallow;
}

bool LibraryWindowController::handleKey(const KeyTranslator::Event &key, const QWindow *window)
{
    // Decided afresh and not remembered from takesKey(), as the focus or the selection may have
    // changed in between.
    const LibraryKeys::Answer answer = LibraryKeys::decide(key, keyContext(window));
    // The two parts of the answer are used apart: perform() looks at the effect, while the caller
    // learns only whether the key is swallowed.
    perform(answer);
    return answer.swallow;
}

// Carries out an answer in two steps. The first switch holds the effects that need no selected
// copy and returns from each; whatever falls through to the second acts on the selection and does
// nothing without one.
void LibraryWindowController::perform(const LibraryKeys::Answer &answer)
{
    using Effect = LibraryKeys::Effect;
    vavi::VaviLibraryViewModel &viewModel = model();
    // A copy of the item, taken before anything is changed, so an effect that moves or removes the
    // selection still works on the item the key was meant for.
    const std::optional<vavi::VaviItem> selected =
        answer.effect == Effect::none ? std::nullopt : viewModel.selected();
    switch (answer.effect) {
    case Effect::none: return;
    case Effect::layoutList: viewModel.setLayout(vavi::VaviLibraryLayout::list); return;
    case Effect::layoutGrid: viewModel.setLayout(vavi::VaviLibraryLayout::grid); return;
    case Effect::focusSearch: m_ui.raiseFocusSearch(); return;
    case Effect::showActions: m_ui.raiseShowActions(); return;
    case Effect::dropFocus:
        // Taking the focus away ends the edit; a field that saves on losing it saves. The
        // window's root already holds the focus on the field's behalf, so asking it for the
        // focus would change nothing: the field itself lets go.
        if (m_window) {
            // The focus on the content item means that no field has it, so there is nothing to let
            // go.
            if (QQuickItem *focus = m_window->activeFocusItem(); focus && focus != m_window->contentItem())
                focus->setFocus(false, Qt::OtherFocusReason);
        }
        return;
    case Effect::moveSelection: viewModel.moveSelection(answer.offset); return;
    case Effect::closeQuickLook: m_quickLook->close(); return;
    case Effect::clearQuery: viewModel.setQuery(QString()); return;
    // Goes through the closure and so through the filter in opener(): an address that may not be
    // opened is dropped there. The closure can be called unchecked because closures() fills in
    // each one.
    case Effect::open: m_actions->closures().open(answer.url); return;
    default: break;
    }
    if (!selected)
        return;
    switch (answer.effect) {
    case Effect::paste: viewModel.paste(*selected, std::nullopt, {}); return;
    case Effect::pastePlain: viewModel.paste(*selected, vavi::VaviPayload::Form::plainText, {}); return;
    case Effect::copy: viewModel.copy(*selected, vavi::VaviPayload::Form::asCopied); return;
    case Effect::toggleQuickLook: toggleQuickLook(*selected); return;
    case Effect::togglePin: viewModel.togglePin(*selected); return;
    case Effect::forget: viewModel.deleteItem(*selected); return;
    case Effect::reveal: {
        QList<QUrl> files;
        // A copy without file paths leaves the list empty, and revealer() then makes no call.
        for (const QString &path : selected->filePaths.value_or(QStringList()))
            files.append(QUrl::fromLocalFile(path));
        m_actions->closures().reveal(files);
        return;
    }
    default: return;
    }
}

// While the preview is up a call closes it, even when the item is not the one being shown; the
// next call shows the new item.
void LibraryWindowController::toggleQuickLook(const vavi::VaviItem &item)
{
    if (m_quickLook->isVisible()) {
        m_quickLook->close();
        return;
    }
    m_quickLook->show(item, m_services.engine, m_window.get());
}

// Runs a turn of the event loop after the selection changed, so the preview may have been closed
// by then and must not come back. When nothing is selected any more it keeps showing the last
// copy.
void LibraryWindowController::refreshQuickLook()
{
    if (!m_quickLook->isVisible() || !m_model)
        return;
    if (const std::optional<vavi::VaviItem> item = m_model->selected())
        m_quickLook->show(*item, m_services.engine, m_window.get());
}

// Makes the dialogs at the first need. The QML module is installed here as well, because
// makeWindow() skips it when the view is empty; with a view, install() can therefore run twice on
// one engine and has to bear that.
ImageSaveDialogs &LibraryWindowController::dialogs()
{
    if (!m_dialogs) {
        QQmlEngine &engine = m_host.qmlEngine();
        LibraryQmlModule::install(engine, m_services.appearance);
        m_dialogs = std::make_unique<ImageSaveDialogs>(engine);
    }
    return *m_dialogs;
}

// Loads the bytes first and asks for a file name only when there is something to write, so no
// dialog opens for an image that cannot be had.
void LibraryWindowController::saveImage(const vavi::VaviItem &item)
{
    const QPointer<LibraryWindowController> self(this);
    m_services.engine.pasting().loadImageData(item.id, this, [self, item](const std::optional<QByteArray> &bytes) {
        // The controller or its window may have gone while the bytes were loading; missing and
        // empty data end here too.
        if (!self || !bytes || bytes->isEmpty() || !self->m_window)
            return;
        // Taken out of the optional because the person's choice comes after this callback has
        // returned. Copying a QByteArray shares its data, so a large image is not duplicated.
        const QByteArray image = *bytes;
        self->dialogs().chooseSaveFile(ImageCopyFile::proposedName(item.customTitle, item.date, item.image),
                                       [self, image](const std::optional<QString> &path) {
                                           // No path means that no file was chosen, and nothing is
                                           // written.
                                           if (self && path)
                                               self->writeImage(*path, image);
                                       });
    });
}

void LibraryWindowController::writeImage(const QString &path, const QByteArray &bytes)
{
    // The worker is made at the first save and kept for later ones, so writing a large image does
    // not hold up the window.
    if (!m_writer)
        m_writer = std::make_unique<kit::Worker>(u"Pellmar library image save"_s, kit::Worker::drop, QThread::NormalPriority);
    const QPointer<LibraryWindowController> self(this);
    // Path and bytes are captured by value, since writeImage() returns before the worker uses
    // them.
    m_writer->post([self, path, bytes] {
        // This part is off the main thread, so it works on the captured values alone. The
        // controller's pointer is only passed along here and not tested: the controller could be
        // deleted between a test and its use.
        const std::expected<void, QString> written = ImageCopyFile::write(path, bytes);
        if (written)
            return;
        // A failed save is said: silence would read as success.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, why = written.error()] {
                // Back on the main thread, where the controller lives and the test holds for the
                // call that follows. The call was queued on the application object, so it does not
                // depend on the controller still being there.
                if (self)
                    self->dialogs().showFailure(why, [] {});
            },
            Qt::QueuedConnection);
    });
}

// Turns the copy into what the sharing service takes: an address, files, an image, or plain text
// for the remaining kinds. Nothing happens without a window, which the service is given along with
// the items.
void LibraryWindowController::share(const vavi::VaviItem &item)
{
    if (!m_window || !m_services.sharing.isAvailable())
        return;
    QVariantList items;
    switch (item.kind) {
    case vavi::VaviKind::link:
        // Strict parsing refuses a malformed address instead of mending it: one that ends in a
        // lone percent sign is invalid here, while tolerant parsing would turn the sign into %25.
        if (const QUrl url(item.plainText(), QUrl::StrictMode); item.text && url.isValid())
            items.append(url);
        break;
    case vavi::VaviKind::file:
        for (const QString &path : item.filePaths.value_or(QStringList()))
            items.append(QUrl::fromLocalFile(path));
        break;
    case vavi::VaviKind::image: {
        const QPointer<LibraryWindowController> self(this);
        // The image is shared from the callback once its bytes are loaded, so this case returns
        // and does not reach the common call at the end.
        m_services.engine.pasting().loadImageData(item.id, this, [self](const std::optional<QByteArray> &bytes) {
            // Bytes that cannot be decoded give a null image, just as missing bytes do, and
            // neither is shared.
            const QImage image = bytes ? QImage::fromData(*bytes) : QImage();
            if (self && self->m_window && !image.isNull())
                self->m_services.sharing.share({image}, self->m_window.get());
        });
        return;
    }
    default: items.append(item.plainText()); break;
    }
    // A refused link or a file copy without paths leaves the list empty, and the service is not
    // called.
    if (!items.isEmpty())
        m_services.sharing.share(items, m_window.get());
}

// Reached from the views through the closures. The stack works with the services set in the
// constructor, so the pastes are meant for the application that rememberFrontApp() noted last.
void LibraryWindowController::pasteAsStack(const vavi::Pinboard &board)
{
    m_stack->paste(board);
}

} // namespace app
