#pragma once

#include "app/library/keys/LibraryKeys.h"
#include "app/library/state/LibraryActions.h"
#include "app/library/state/LibraryUIState.h"
#include "app/common/ShellWindows.h"
#include "core/analysis/search/Calendar.h"
#include "core/capture/VaviTargetApp.h"
#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/Clock.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class QQuickWindow;
class QWindow;

namespace kit {
class HouseAppearance;
class UserDefaults;
class Worker;
} // namespace kit

namespace platform {
class ShareService;
class Workspace;
} // namespace platform

namespace vavi {
class VaviEngine;
class VaviLibraryViewModel;
} // namespace vavi

namespace app {

class CardDragWatch;
class FloatingPanel;
class ImageSaveDialogs;
class LibraryDesktop;
class LibraryDetailModel;
class LibraryHost;
class LibraryFileSizes;
class LibraryKeyFilter;
class LibraryLanguages;
class LibraryListModel;
class LibrarySidebarModel;
class LibraryStackPaste;
class ViewPictures;
class PreviewMaker;
class SidebarStatusModel;
class VaviPanelQuickLook;

// The library window's owner: it builds the window on the first show and keeps it for the run,
// keeps the library's view model told which application is in front (so a paste from the
// library goes there), answers the window's keys in one place, drives the library's own Quick
// Look and carries out the window's actions. Closing the window only hides it. One is made by
// the application. Main thread only.
class LibraryWindowController final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double listWidth READ listWidth WRITE setListWidth NOTIFY listWidthChanged)
    Q_PROPERTY(QString detail READ detail NOTIFY detailChanged)
    // The application is ending: a close then ends the window instead of hiding it, since the
    // application ends only once every window has accepted its close.
    Q_PROPERTY(bool quitting READ quitting NOTIFY quittingChanged)
    // The list column's model, made with the window before its view.
    Q_PROPERTY(QObject *list READ listObject CONSTANT)
    // The sidebar's model and its capture status, made with the window before its view.
    Q_PROPERTY(QObject *sidebar READ sidebarObject CONSTANT)
    Q_PROPERTY(QObject *status READ statusObject CONSTANT)
    // The detail pane's model of the selected copy, made with the window before its view.
    Q_PROPERTY(QObject *detailPane READ detailPaneObject CONSTANT)
    // Which card of a pinboard page is being dragged, made with the window before its view.
    Q_PROPERTY(QObject *dragWatch READ dragWatchObject CONSTANT)

public:
    // What the controller is made over; every reference must outlive it.
    struct Services {
        vavi::VaviEngine &engine;
        // Holds the window's frame and the list's width.
        kit::UserDefaults &defaults;
        kit::Scheduler &scheduler;
        // The view model's clock and calendar.
        std::shared_ptr<kit::Clock> clock;
        vavi::Calendar calendar;
        platform::Workspace &workspace;
        platform::ShareService &sharing;
        // The preview's scratch root folder; none previews only file copies.
        std::optional<QString> scratchRoot;
        // The palette follows it; may be null (light).
        kit::HouseAppearance *appearance = nullptr;
        // This process: never the paste target, even in front.
        qint32 ownPID = 0;
        // The window's view; an empty URL builds a bare window (tests of the controller alone).
        QUrl view = QUrl(QStringLiteral("qrc:/Pellmar/Library/LibraryWindow.qml"));
        // What the window asks of the desktop, of the floating panel and of the application
        // around it. One not given is a stand-in of the controller's own that does nothing
        // (LibraryDesktop::none, FloatingPanel::none, LibraryHost::alone).
        LibraryDesktop *desktop = nullptr;
        FloatingPanel *panel = nullptr;
        LibraryHost *host = nullptr;
    };

    explicit LibraryWindowController(Services services, QObject *parent = nullptr);
    ~LibraryWindowController() override;

    // Closes a shown panel, remembers the application in front, builds the window once, polls
    // the clipboard and brings the window forward.
    void show();

    // Made on first use and kept.
    vavi::VaviLibraryViewModel &model();
    // Null while the view model was never asked for.
    vavi::VaviLibraryViewModel *existingModel() const { return m_model.get(); }
    LibraryUIState &ui() { return m_ui; }
    LibraryActions &actions() { return *m_actions; }
    VaviPanelQuickLook &quickLook() { return *m_quickLook; }
    // Null until the first show; then kept for the run.
    QQuickWindow *window() const { return m_window.get(); }
    // Null until the first show, like the window.
    LibraryListModel *list() const { return m_list.get(); }
    // The library's caches of code languages and file sizes, kept for the run.
    LibraryLanguages &languages() { return *m_languages; }
    LibraryFileSizes &fileSizes() { return *m_fileSizes; }

    // What a key-down in `window` does; true when it goes no further.
    bool handleKey(const KeyTranslator::Event &key, const QWindow *window);
    // Whether a key-down in `window` would go no further, asked before menu shortcuts see it.
    bool takesKey(const KeyTranslator::Event &key, const QWindow *window);
    void toggleQuickLook(const vavi::VaviItem &item);
    void saveImage(const vavi::VaviItem &item);
    void share(const vavi::VaviItem &item);
    void pasteAsStack(const vavi::Pinboard &board);
    // Another window has become active: its application, when not this one, is the target.
    void noteActivation();

    // The list width as stored (the view holds it to the window's room).
    double listWidth() const;
    void setListWidth(double width);
    // What fills the detail column: "pinboard" while the sidebar shows a pinboard, else "grid"
    // in the grid layout, else "list".
    QString detail() const;
    bool quitting() const { return m_quitting; }

Q_SIGNALS:
    void listWidthChanged();
    void detailChanged();
    void quittingChanged();
    // The window was built (once, on the first show).
    void windowBuilt(QQuickWindow *window);

protected:
    // Hears the application asked to quit, before it asks its windows to close.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rememberFrontApp();
    QQuickWindow &makeWindow();
    void placeWindow(QQuickWindow &window);
    void saveFrame();
    void refreshQuickLook();
    LibraryKeys::Context keyContext(const QWindow *window);
    void perform(const LibraryKeys::Answer &answer);
    void writeImage(const QString &path, const QByteArray &bytes);
    ImageSaveDialogs &dialogs();
    LibraryActions::Closures closures();
    QObject *listObject() const;
    QObject *sidebarObject() const;
    QObject *statusObject() const;
    QObject *detailPaneObject() const;
    QObject *dragWatchObject() const;
    // The models the window's columns bind, made before its view.
    void makeColumnModels();

    // In the order they may go: the window before the model and state it binds, the key
    // filter and the watches before the window.
    Services m_services;
    // The stand-ins for the seams it was not given, and the seams it uses, given or its own.
    // Before the window, whose view the own host's QML engine holds.
    std::unique_ptr<LibraryDesktop> m_ownDesktop;
    std::unique_ptr<FloatingPanel> m_ownPanel;
    std::unique_ptr<LibraryHost> m_ownHost;
    LibraryDesktop &m_desktop;
    FloatingPanel &m_panel;
    LibraryHost &m_host;
    std::unique_ptr<vavi::VaviLibraryViewModel> m_model;
    LibraryUIState m_ui;
    std::unique_ptr<VaviPanelQuickLook> m_quickLook;
    std::unique_ptr<LibraryActions> m_actions;
    std::unique_ptr<LibraryStackPaste> m_stack;
    std::unique_ptr<kit::Worker> m_writer;
    std::unique_ptr<ImageSaveDialogs> m_dialogs;
    std::unique_ptr<LibraryLanguages> m_languages;
    std::unique_ptr<LibraryFileSizes> m_fileSizes;
    QPointer<ViewPictures> m_pictures;
    std::unique_ptr<LibraryListModel> m_list;
    std::unique_ptr<LibrarySidebarModel> m_sidebar;
    std::unique_ptr<SidebarStatusModel> m_status;
    std::unique_ptr<PreviewMaker> m_previews;
    std::unique_ptr<LibraryDetailModel> m_detail;
    std::unique_ptr<CardDragWatch> m_dragWatch;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<LibraryKeyFilter> m_keyFilter;
    std::unique_ptr<QObject> m_activationWatch;
    // The selection Quick Look last followed, so a repeated equal value changes nothing.
    std::optional<QUuid> m_followedSelection;
    bool m_quitting = false;
};

} // namespace app
