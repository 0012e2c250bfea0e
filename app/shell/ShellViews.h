#pragma once

#include "app/shell/RefusingNetworkAccessFactory.h"

#include <QQmlApplicationEngine>

#include <memory>

namespace app {

// The one QML engine of the library, settings and welcome windows, made on the first show of
// any of them: until then the process holds no QML engine at all (the panel keeps its own).
// Main thread only.
class ShellViews {
public:
    // Brings the application forward as it stands: its shown windows come to the front, the
    // last of them takes the keyboard; with none shown, nothing is made.
    void activate();
    void hideAll();
    bool hasEngine() const { return m_engine != nullptr; }
    // Made on first use, refusing every network request, and kept.
    QQmlApplicationEngine &engine();

private:
    RefusingNetworkAccessFactory m_networkFactory;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
};

} // namespace app
