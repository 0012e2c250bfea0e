/*
 * Keeps the latest icon, title and visibility in plain fields that show and withdraw update, next
 * to running counters.
 */
#pragma once

#include "kit/widgets/menubar/StatusItem.h"

#include <utility>

namespace platform {

// A status item for tests: it records what is shown and how often, and `activate` clicks it.
class FakeStatusItem final : public kit::StatusItem {
public:
    bool isAvailable() const override { return true; }
    void show(const QImage &icon, const QString &title) override
    {
        m_shown = true;
        m_icon = icon;
        m_title = title;
        // Counts calls, not transitions: two shows in a row give 2.
        ++m_shows;
    }
    void withdraw() override
    {
        // Icon and title stay as last shown, so only this flag tells that they are withdrawn.
        m_shown = false;
        ++m_withdrawals;
    }
    bool isShown() const override { return m_shown; }
    void setActivationHandler(ActivationHandler handler) override { m_handler = std::move(handler); }

    void activate(QPoint point)
    {
        // The click is passed on even while the item is withdrawn; with no handler set it does
        // nothing.
        if (m_handler)
            m_handler(point);
    }
    const QImage &icon() const { return m_icon; }
    const QString &title() const { return m_title; }
    int shows() const { return m_shows; }
    int withdrawals() const { return m_withdrawals; }

private:
    ActivationHandler m_handler;
    QImage m_icon;
    QString m_title;
    bool m_shown = false;
    int m_shows = 0;
    int m_withdrawals = 0;
};

} // namespace platform
