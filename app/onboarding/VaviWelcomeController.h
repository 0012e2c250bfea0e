#pragma once

#include "app/onboarding/VaviWelcomeState.h"
#include "core/capture/VaviPasteboardAccess.h"
#include "core/records/settings/VaviSettings.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/foundation/NotificationCenter.h"
#include "platform/ModifierMonitor.h"

#include <QObject>
#include <QSizeF>

#include <functional>
#include <vector>

namespace kit {
class Scheduler;
}

namespace app {

class VaviWelcomeController;

// The window the welcome flow shows; made by the controller's owner on the first `show`.
class VaviWelcomeWindowHost {
public:
    virtual ~VaviWelcomeWindowHost() = default;

    virtual bool isVisible() const = 0;
    // Centres the window on its screen, shows it and makes it active.
    virtual void present() = 0;
    virtual void hide() = 0;
};

// What the welcome flow reads and asks of the rest of the application, each asked afresh at
// every call. A watch reports the value now and each change, until its handle goes.
struct VaviWelcomeServices {
    using Watch = kit::NotificationCenter::Observation;
    template <typename T>
    using Watcher = std::function<Watch(std::function<void(T)>)>;

    kit::Scheduler *scheduler = nullptr;
    std::function<bool()> accessibilityTrusted;
    std::function<vavi::VaviPasteboardAccess()> access;
    Watcher<bool> watchAccessibility;
    Watcher<vavi::VaviPasteboardAccess> watchAccess;
    Watcher<bool> watchPanelShown;
    std::function<vavi::VaviSettings()> settings;
    std::function<void(const vavi::VaviSettings &)> setSettings;
    std::function<void()> refreshAccess;
    std::function<void()> checkPasteboard;
    std::function<void()> capturePending;
    // Puts plain text on the clipboard as an ordinary copy.
    std::function<void(const QString &)> copyText;
    std::function<bool()> loginItemEnabled;
    // Makes the login item; a failure is not the flow's to report.
    std::function<void()> registerLoginItem;
    std::function<void()> showLibrary;
    std::function<void()> showShortcutSettings;
    std::function<void()> showPrivacySettings;
    // Reports modifier state only, never which other key went down.
    platform::ModifierMonitor *modifiers = nullptr;
    std::function<std::unique_ptr<VaviWelcomeWindowHost>(VaviWelcomeController &)> makeWindow;
};

// Runs the first-run welcome flow: shows its window at the greeting, keeps the permissions
// current, moves on by itself when it sees a grant or the panel opened, lights the try-it step's
// key caps, and on finishing makes the login item when asked, records that the welcome is done
// and opens the library. A delayed move remembers its step and moves only while that step is
// still shown, and finishing stops every watch, timer and pending reset, so a hidden flow stays
// still. Main thread only.
class VaviWelcomeController final : public QObject {
    Q_OBJECT
public:
    static constexpr double accessibilityAdvance = 0.6;
    static constexpr double accessAdvance = 0.8;
    static constexpr double panelAdvance = 1.2;
    static constexpr double keysFade = 0.8;
    static constexpr double accessPoll = 1.0;
    // The greeting's picture lights its next row this often while the greeting is shown.
    static constexpr double highlightStep = 1.6;
    static inline const QString sampleText = QStringLiteral("Hello from Pellmar Clipboard");

    explicit VaviWelcomeController(VaviWelcomeServices services, QObject *parent = nullptr);
    ~VaviWelcomeController() override;

    VaviWelcomeState &state() { return m_state; }
    VaviWelcomeWindowHost *window() const { return m_window.get(); }

    Q_INVOKABLE void show();
    Q_INVOKABLE void finish();
    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    Q_INVOKABLE void copySample();
    Q_INVOKABLE void openClipboardSettings();
    Q_INVOKABLE void openShortcutSettings();

private:
    void accessibilityChanged(bool granted);
    void accessChanged(vavi::VaviPasteboardAccess access);
    void panelShownChanged(bool shown);
    void followStep();
    void installKeyWatch();
    void keyFlagsChanged(const platform::ModifierMonitor::Event &event);
    // Moves on after `seconds` if `from` is still the step shown then.
    void advanceLater(double seconds, vavi::VaviWelcomeStep from);
    void endWatches();

    VaviWelcomeServices m_services;
    VaviWelcomeState m_state;
    std::unique_ptr<VaviWelcomeWindowHost> m_window;
    std::vector<VaviWelcomeServices::Watch> m_watches;
    platform::ModifierMonitor::Watch m_keyWatch;
    kit::ScheduledWork m_accessTimer;
    kit::ScheduledWork m_highlightTimer;
    kit::ScheduledWork m_darken;
    std::vector<kit::ScheduledWork> m_advances;
    QMetaObject::Connection m_stepWatch;
};

} // namespace app
