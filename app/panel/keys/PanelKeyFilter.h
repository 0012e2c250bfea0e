#pragma once

#include "app/panel/keys/PanelHost.h"

#include <QObject>

#include <functional>

class QWindow;

namespace app {

// Sees every key-down of this application's windows before the window does, as long as it
// lives: the panel's keys are routed before its search field can take them. Main thread only.
class PanelKeyFilter final : public QObject {
    Q_OBJECT
public:
    // Which of the panel's windows a window is.
    using Classify = std::function<PanelHost::KeyWindow(const QWindow *)>;

    PanelKeyFilter(Classify classify, PanelHost::KeyHandler handler, QObject *parent = nullptr);
    ~PanelKeyFilter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Classify m_classify;
    PanelHost::KeyHandler m_handler;
};

} // namespace app
