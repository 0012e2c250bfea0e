#pragma once

#include "kit/concurrency/Worker.h"

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>

namespace app {

// File icons by path, from the icon theme through the file's type. The type is first guessed
// from the name alone, so an icon is there at once; a look at the file itself (is it a
// folder?) follows off the UI thread and, when it changes the icon, announces `refined`.
// Icons are kept per path for the life of the object. A path that no longer exists still
// gets an icon, and a type the theme has no icon for gets the bundled document drawing.
class FileIcons final : public QObject {
    Q_OBJECT
public:
    explicit FileIcons(QObject *parent = nullptr);

    // The theme icon name for the file, empty when the theme has none (the fallback draws).
    QString iconName(const QString &path);
    // Never null.
    QIcon fileIcon(const QString &path);

    // The icon of a theme name as `iconName` gives it: the bundled drawing for an empty one.
    static QIcon iconNamed(const QString &name);

Q_SIGNALS:
    void refined(const QString &path);

private:
    void settle(const QString &path, const QString &name);

    QHash<QString, QString> m_names; // path -> theme icon name
    kit::Worker m_worker{QStringLiteral("FileIcons"), kit::Worker::drop, QThread::LowPriority};
};

} // namespace app
