#pragma once

#include "app/onboarding/VaviWelcomeController.h"

#include <QObject>

#include <functional>
#include <memory>

class QQmlEngine;

namespace kit {
class AccessibilityWatcher;
class HouseAppearance;
}

namespace vavi {
class VaviEngine;
}

namespace platform {
class LoginItem;
}

namespace app {

class VaviPanelAppearance;

// The parts of the running application the welcome flow is built from.
struct WelcomeParts {
    vavi::VaviEngine &engine;
    kit::AccessibilityWatcher &accessibility;
    std::function<bool()> isTrusted;
    // The panel's published flag, once the panel exists.
    std::function<VaviPanelAppearance *()> panelAppearance;
    platform::ModifierMonitor &modifiers;
    kit::Scheduler &scheduler;
    std::function<QQmlEngine &()> qmlEngine;
    kit::HouseAppearance *appearance = nullptr;
    std::function<bool()> reduceMotion;
    std::function<void()> showLibrary;
    // The settings window at its Shortcuts and Privacy pages.
    std::function<void()> showShortcutSettings;
    std::function<void()> showPrivacySettings;
    platform::LoginItem *loginItem = nullptr;
};

// The welcome controller over the application's engine, watchers, login item and windows.
std::unique_ptr<VaviWelcomeController> makeWelcome(WelcomeParts parts);

} // namespace app
