#pragma once

#include <QSize>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace app {

// A top-level window made from a view whose root is a Window, with the given initial
// properties, in the given engine. When no engine or view is given, or the view does not load
// or is no window, the window opens empty under the title and minimum size given, so the
// application stays usable.
std::unique_ptr<QQuickWindow> makeViewWindow(QQmlEngine *engine, const QUrl &view, const QVariantMap &properties,
                                             const QString &title, QSize minimum);

} // namespace app
