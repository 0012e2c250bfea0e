#pragma once

#include "app/shell/RefusingNetworkAccessFactory.h"
#include "app/shell/TaskbarPresence.h"
#include "app/shell/VaviMainMenu.h"

#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <functional>
#include <memory>

namespace app {

// The shell's own views, made on their first show: until then the process holds no QML engine
// at all. Today that is the main window, a stand-in the welcome window replaces (its hook in
// ShellWindows points here until it exists); it carries the main menu. The one QML engine of
// the library, settings and welcome windows is made here on the first show of any of them; the
// panel keeps its own. Main thread only.
class ShellViews {
public:
    // `dock` must outlive the views.
    explicit ShellViews(TaskbarPresence &dock) : m_dock(dock) {}

    // Where the windows find the main menu when they are made.
    void setMenuSource(std::function<VaviMainMenu *()> menu) { m_menu = std::move(menu); }
    void showMain();
    void hideAll();
    bool hasEngine() const { return m_engine != nullptr; }
    // Made on first use, refusing every network request, and kept.
    QQmlApplicationEngine &engine();

private:
    TaskbarPresence &m_dock;
    std::function<VaviMainMenu *()> m_menu;
    RefusingNetworkAccessFactory m_networkFactory;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QPointer<QQuickWindow> m_main;
};

} // namespace app
