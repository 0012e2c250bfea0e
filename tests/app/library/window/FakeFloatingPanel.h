#pragma once

#include "app/library/window/FloatingPanel.h"

#include <QStringList>

// The floating panel as the library window sees it: shown while `shown` says so, and each
// call recorded into the log it is given ("hide panel", "show panel", "stack").
class FakeFloatingPanel final : public app::FloatingPanel {
public:
    explicit FakeFloatingPanel(QStringList &log) : m_log(log) {}

    bool panelShown() const override { return shown; }
    void hidePanelForOurWindow() override
    {
        shown = false;
        m_log.append(QStringLiteral("hide panel"));
    }
    void showPanel() override
    {
        shown = true;
        m_log.append(QStringLiteral("show panel"));
    }
    void addToPanelStack(const QUuid &) override { m_log.append(QStringLiteral("stack")); }

    bool shown = false;

private:
    QStringList &m_log;
};
