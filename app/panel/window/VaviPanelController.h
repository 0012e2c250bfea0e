#pragma once

#include "app/common/style/GlassStyle.h"
#include "app/panel/window/FirstShowWarmUp.h"
#include "app/common/VaviPanelAppearance.h"
#include "core/analysis/search/Calendar.h"
#include "core/models/panel/VaviPanelEffect.h"
#include "core/models/panel/VaviPanelFocus.h"
#include "core/models/panel/VaviPanelModel.h"
#include "kit/concurrency/Scheduler.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <vector>

class QQmlEngine;
class QQmlNetworkAccessManagerFactory;
class QQuickItem;

namespace kit {
class HouseAppearance;
class UserDefaults;
} // namespace kit

namespace platform {
class DesktopEntries;
}

namespace vavi {
class VaviEngine;
}

namespace app {

class KeyPanel;
class PanelListModel;
class PictureSet;
class PreviewMaker;
class VaviPanelQuickLook;

// The floating panel's owner. It builds the panel window on the first show (until then the
// process holds no QML engine and no window), places and sizes it on every show, keeps the
// panel model, opens and closes the panel together with the focus keeper, remembers where the
// card was ("vaviPanelTopLeft") and resizes the window when the panel settings change. One is
// made by the application and handed to whoever opens or closes the panel. Main thread only.
//
// The key and click routing plugs in through `Routing`: it installs its watches when a show
// ends, removes them when a hide starts and carries out the effects the model answers.
class VaviPanelController final : public QObject {
    Q_OBJECT

public:
    using Close = vavi::VaviPanelFocus::Close;

    // The user-defaults key of the card's last top-left corner, [x, top] in screen pixels.
    static constexpr QLatin1StringView topLeftKey{"vaviPanelTopLeft"};
    // The seconds between a hide and taking the window off the screen, for the fade.
    static constexpr double unmapDelay = 0.2;
    // The seconds from the first show's first frame to past the cards' entry motion.
    static constexpr double firstShowSettledDelay = 0.6;
    // The seconds from the controller's making, as the application starts, to loading what the
    // first show needs beside the idle application: past the start's own work.
    static constexpr double startWarmUpDelay = 3;

    // The folder the panel's previews write their scratch files in, for a run with `testTag`,
    // and its removal at start, as an earlier run may have left it: the shell reaches the
    // panel's preview through its controller.
    static QString scratchRootPath(const std::optional<QString> &testTag);
    static void removeScratchFolder(const QString &root);

    // What the controller is made over; every reference must outlive it.
    struct Services {
        vavi::VaviEngine &engine;
        vavi::VaviPanelFocus &focus;
        // Holds "vaviPanelTopLeft".
        kit::UserDefaults &defaults;
        // The installed applications, for the rows' application icons.
        platform::DesktopEntries &entries;
        // The panel's style follows it; may be null (light).
        kit::HouseAppearance *houseAppearance = nullptr;
        // The preview's scratch root folder; none means nothing is ever previewed.
        std::optional<QString> scratchRoot;
        // The panel model's clock, delayed calls and calendar.
        vavi::VaviPanelModel::Now now;
        kit::Scheduler &scheduler;
        vavi::Calendar calendar;
        // Saves a text edit pending in the library window; unset while it has never opened.
        std::function<void()> commitLibraryDraft;
        // The default web browser's name for the link preview's button; unset says "Browser".
        std::function<QString()> browserName;
        // Refuses every request of the panel's QML engine; may be null (tests).
        QQmlNetworkAccessManagerFactory *networkFactory = nullptr;
        // The root view the window shows; an empty URL shows none (tests of the window alone).
        QUrl view = QUrl(QStringLiteral("qrc:/Pellmar/Panel/VaviPanelView.qml"));
    };

    // Where the key and click routing plugs in. Unset members do nothing.
    struct Routing {
        // The last step of every show: start watching keys, clicks and the paste chord.
        std::function<void()> installMonitors;
        // The first step of every hide, also of a panel already hidden.
        std::function<void()> removeMonitors;
        // Carries out what the model answered to a key, a click or an action.
        std::function<void(const vavi::VaviPanelEffect &)> performEffect;
        // The one-per-paste sequence started (true) or ended waiting for the paste chord.
        std::function<void(bool waiting)> updatePasteWatch;
    };

    explicit VaviPanelController(Services services, QObject *parent = nullptr);
    ~VaviPanelController() override;

    void setRouting(Routing routing);

    // Opens the panel: builds the window once, places it, shows it without taking the focus
    // from the application in front, tells the focus keeper, resets the model, publishes
    // `shown` and installs the monitors. A show while shown runs the same steps again.
    void showPanel();
    // Closes the panel for `reason`: removes the monitors and closes the preview every time;
    // when shown, saves the corner, clears `shown`, tells the focus keeper and takes the window
    // off the screen `unmapDelay` later unless it was shown again meanwhile.
    void hidePanel(Close reason);
    // Resizes the window to `metrics`, keeping the card's top-left corner; equal metrics or
    // no window yet change nothing.
    void applyMetrics(const GlassStyle::Metrics &metrics);
    // Whether the desktop asks for less motion: the root view then only fades. Kept for a
    // window not built yet.
    void setReduceMotion(bool reduce);
    bool reduceMotion() const { return m_reduceMotion; }
    // Previews the selected copy again while the preview is up.
    void followSelectionInQuickLook();
    // Carries out an effect through the routing (the list's clicks and late effects).
    void perform(const vavi::VaviPanelEffect &effect);

    // True from a show until the next hide begins.
    bool isShown() const { return m_appearance.shown(); }
    VaviPanelAppearance &appearance() { return m_appearance; }
    // Built on first use and kept.
    vavi::VaviPanelModel &model();
    // Null until the first show; then kept for the life of the controller.
    KeyPanel *panel() const;
    VaviPanelQuickLook &quickLook() { return *m_quickLook; }
    vavi::VaviEngine &engine() const { return m_services.engine; }
    vavi::VaviPanelFocus &focus() const { return m_services.focus; }
    // The metrics last applied to the window; none before it is built.
    const std::optional<GlassStyle::Metrics> &metrics() const { return m_metrics; }
    // The shadows the panel's cards draw at `metrics` in the appearance's colours, which the
    // first show blurs on its warm-up thread before the first frame asks for them.
    static std::vector<FirstShowShadow> cardShadows(const GlassStyle::Metrics &metrics,
                                                    const kit::HouseAppearance *appearance);
    // The QML engine of the window; null before the first show.
    QQmlEngine *qmlEngine() const;
    // The root view in the window; null before the first show or when it could not be made.
    QQuickItem *rootView() const;
    // The list model the root view shows the rows through; null before the first show.
    PanelListModel *listModel() const;

Q_SIGNALS:
    // The window was built (once, during the first show).
    void panelBuilt(app::KeyPanel *panel);
    // The window went off the screen after a hide.
    void panelUnmapped();

private:
    struct Views;

    KeyPanel &makePanel();
    void placePanel(KeyPanel &panel);
    void savePanelTopLeft(const KeyPanel &panel);
    void startEngine();
    void loadView();
    void watchSettings();
    void resignedActive();

    Services m_services;
    Routing m_routing;
    VaviPanelAppearance m_appearance;
    std::unique_ptr<VaviPanelQuickLook> m_quickLook;
    std::optional<GlassStyle::Metrics> m_metrics;
    // The room the cards have on the screen the panel last opened on; none before.
    std::optional<QSizeF> m_room;
    std::unique_ptr<vavi::VaviPanelModel> m_model;
    // Everything the window shows, made with it on the first show.
    std::unique_ptr<Views> m_views;
    // Libraries, fonts and icons loaded at idle after the start, and the fonts, date patterns
    // and shadows loaded beside the first show; both waited for on the way out.
    kit::ScheduledWork m_startWarmUpTimer;
    std::future<void> m_startWarmUp;
    // The window icon the warm-up after the start drew, for the panel's window.
    QIcon m_windowIcon;
    std::future<void> m_firstShowWarmUp;
    // Bumped by every show, so a delayed unmap of an earlier hide knows it is stale.
    quint64 m_showNumber = 0;
    // The panel's window was active at some point since the last show.
    bool m_frontSinceShow = false;
    // The last show's wait for its first frame, to ready the search for typing.
    QMetaObject::Connection m_typingReady;
    bool m_reduceMotion = false;
};

} // namespace app
