/*
 * Builds a window from a QML view and falls back to a plain one, so the caller gets a window
 * either way. A view that fails to load is logged; one that loads with another kind of root falls
 * back without a message.
 */
#include "app/common/ViewWindow.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>

namespace app {

std::unique_ptr<QQuickWindow> makeViewWindow(QQmlEngine *engine, const QUrl &view, const QVariantMap &properties,
                                             const QString &title, QSize minimum)
{
    std::unique_ptr<QQuickWindow> window;
    if (engine && !view.isEmpty()) {
        QQmlComponent component(engine, view);
        // Qt 6.4 crashes when asked to make an object of a view that did not load.
        std::unique_ptr<QObject> made(component.isReady() ? component.createWithInitialProperties(properties)
                                                          : nullptr);
        if (auto *quick = qobject_cast<QQuickWindow *>(made.get())) {
            // Released only after the cast succeeds, so a root of another type stays with made and
            // is deleted there.
            made.release();
            window.reset(quick);
        } else if (component.isError()) {
            qWarning("The window %s could not be made: %s", qPrintable(title), qPrintable(component.errorString()));
        }
    }
    if (!window) {
        window = std::make_unique<QQuickWindow>();
        window->setTitle(title);
        window->setMinimumSize(minimum);
    }
    return window;
}

} // namespace app
