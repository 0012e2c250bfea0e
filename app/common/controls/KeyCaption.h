#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace app {

// Key hints and captions for views: `KeyCaption.text("⌘K")` reads "Ctrl+K". They pass through
// viewText, the one edge where texts become what a Linux user reads.
class KeyCaption final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(KeyCaption)
    QML_SINGLETON
public:
    using QObject::QObject;

    Q_INVOKABLE QString text(const QString &caption) const;
};

} // namespace app
