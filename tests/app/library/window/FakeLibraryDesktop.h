#pragma once

#include "app/library/window/LibraryDesktop.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The desktop as the library window sees it, set up by the test: `front` is in front, and the
// window's activation handler is kept so that the test calls it as the X server would. Every
// activation is recorded into the log it is given ("activate 4242").
class FakeLibraryDesktop final : public app::LibraryDesktop {
public:
    explicit FakeLibraryDesktop(QStringList &log) : m_log(log) {}

    std::optional<vavi::VaviTargetApp> frontmost() override { return front; }
    std::unique_ptr<QObject> watchActivations(std::function<void()> changed) override
    {
        activated = std::move(changed);
        return std::make_unique<QObject>();
    }
    void activate(const vavi::VaviTargetApp &app) override { m_log.append(QStringLiteral("activate %1").arg(app.pid)); }
    QString browserName() override { return browser; }

    std::optional<vavi::VaviTargetApp> front;
    QString browser;
    // The window's handler while it watches; unset before its first show.
    std::function<void()> activated;

private:
    QStringList &m_log;
};
