#pragma once

#include "app/panel/keys/PanelHost.h"
#include "app/common/keys/KeyTranslator.h"
#include "kit/concurrency/Worker.h"
#include "core/models/panel/VaviPanelEffect.h"
#include "core/models/panel/VaviPanelKeyRoute.h"
#include "core/models/panel/VaviPanelKeyRouter.h"
#include "kit/concurrency/Scheduler.h"
#include "platform/ModifierMonitor.h"
#include "platform/PasteChords.h"
#include "platform/Workspace.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace app {

// What the open panel does with keys, clicks and the effects the panel model answers: while
// it is shown a click elsewhere closes it, a click in another window of this application hands
// over to that window, and every key in the panel is translated, routed and acted on. It also
// follows a one-per-paste sequence into the target application through the paste chord, and
// saves image copies to files. Main thread only; every callback it leaves behind holds it weakly.
class PanelResponder final : public QObject {
    Q_OBJECT
public:
    using Close = vavi::VaviPanelFocus::Close;
    using Effect = vavi::VaviPanelEffect;
    // Reads the full bytes of an image copy and answers once; nothing for a copy without any.
    using ImageBytes = std::function<void(const vavi::VaviItem &, std::function<void(std::optional<QByteArray>)>)>;

    // The seconds after the chord was typed that a paste is taken to have landed.
    static constexpr double pasteSettleMargin = 0.3;

    // Everything it acts through; every reference must outlive it.
    struct Services {
        PanelHost &host;
        vavi::VaviPanelFocus &focus;
        // Buttons going down anywhere on the screen.
        platform::ModifierMonitor &pointer;
        platform::PasteChords &pasteChords;
        platform::Workspace &workspace;
        // Forgets a half-made modifier double tap: a key went to the panel.
        std::function<void()> resetTap;
        // Opens the settings window at no particular page.
        std::function<void()> showSettings;
        ImageBytes imageBytes;
        kit::Scheduler &scheduler;
    };

    explicit PanelResponder(Services services, QObject *parent = nullptr);
    ~PanelResponder() override;

    // Starts watching clicks and keys, unless already watching.
    void installMonitors();
    void removeMonitors();
    bool isMonitoring() const { return !m_monitors.empty(); }

    // A button went down on the screen while the panel is shown.
    void pointerPressed(PanelHost::Place place);
    // A key-down in one of this application's windows; true when the panel took it.
    bool handleKeyDown(const KeyTranslator::Event &event, PanelHost::KeyWindow window);
    // What the router is told about the panel now.
    vavi::VaviPanelKeyRouter::Context keyContext() const;
    void act(const vavi::VaviPanelKeyRoute &route);

    void perform(const Effect &effect);

    // The sequence waits for the paste chord (true), or does not (false).
    void updatePasteWatch(bool waiting);
    bool isWatchingPastes() const { return m_pasteWatch.has_value(); }

    void saveImageCopy(const vavi::VaviItem &item);


Q_SIGNALS:
    // An image copy was written to `path`, or not; for the tests and the window's notices.
    void imageSaved(const QString &path);
    void imageSaveFailed(const QString &why);

private:
    void saveImageBytes(const vavi::VaviItem &item, const QByteArray &bytes);
    void writeImage(const QString &path, const QByteArray &bytes, const std::optional<vavi::VaviTargetApp> &target);
    void imageWritten(const QString &path, const std::optional<QString> &why,
                      const std::optional<vavi::VaviTargetApp> &target);
    void handBackTo(const std::optional<vavi::VaviTargetApp> &target);

    Services m_services;
    std::vector<PanelHost::Watch> m_monitors;
    std::optional<platform::PasteChords::Watch> m_pasteWatch;
    // Image files are written away from the UI thread.
    std::unique_ptr<kit::Worker> m_writer;
};

} // namespace app
