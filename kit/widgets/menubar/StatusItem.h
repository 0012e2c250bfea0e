#pragma once

#include <QImage>
#include <QPoint>
#include <QString>

#include <functional>

namespace kit {

// The application's item in the desktop's status area (the menu bar's icon). Showing it
// registers it with the desktop; withdrawing takes it away. A click on it is told with the
// screen point where it happened, at which the panel is placed.
class StatusItem {
public:
    using ActivationHandler = std::function<void(QPoint)>;

    virtual ~StatusItem() = default;

    // Whether the desktop has a status area that shows items now.
    virtual bool isAvailable() const = 0;
    // `title` is also what assistive technology reads.
    virtual void show(const QImage &icon, const QString &title) = 0;
    virtual void withdraw() = 0;
    virtual bool isShown() const = 0;
    virtual void setActivationHandler(ActivationHandler handler) = 0;
};

} // namespace kit
