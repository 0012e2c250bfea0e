#include "app/common/pictures/FileIcons.h"

#include <QFile>
#include <QMimeDatabase>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// The theme's icon for a type: the type's own, else its generic one, else none.
QString themeName(const QMimeType &type)
{
    for (const QString &name : {type.iconName(), type.genericIconName()}) {
        if (!name.isEmpty() && QIcon::hasThemeIcon(name))
            return name;
    }
    return {};
}

} // namespace

FileIcons::FileIcons(QObject *parent)
    : QObject(parent)
{
}

QString FileIcons::iconName(const QString &path)
{
    if (const auto it = m_names.constFind(path); it != m_names.constEnd())
        return *it;
    // By name only: reading the file could block (a network share, a pipe).
    const QMimeDatabase types;
    const QString guess = themeName(types.mimeTypeForFile(path, QMimeDatabase::MatchExtension));
    m_names.insert(path, guess);
    // lstat, not stat: a link shows as what it is named, and nothing behind it is touched.
    // The worker stops before this object goes, so `this` outlives the look; an answer queued
    // back to a dead object is dropped with it.
    m_worker.post([this, path] {
        struct stat status {};
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
            return;
        QMetaObject::invokeMethod(
            this, [this, path] { settle(path, themeName(QMimeDatabase().mimeTypeForName(u"inode/directory"_s))); },
            Qt::QueuedConnection);
    });
    return guess;
}

QIcon FileIcons::fileIcon(const QString &path)
{
    return iconNamed(iconName(path));
}

QIcon FileIcons::iconNamed(const QString &name)
{
    // A file the theme has no icon for (or a desktop with no icon theme at all) shows a
    // document on a tile as the other kinds do, in a grey that reads on a light row and on a
    // dark one: the picture cannot know which it is drawn on.
    static const QString fallback = u":/Pellmar/Common/file-fallback.svg"_s;
    if (name.isEmpty())
        return QIcon(fallback);
    return QIcon::fromTheme(name, QIcon(fallback));
}

void FileIcons::settle(const QString &path, const QString &name)
{
    QString &known = m_names[path];
    if (known == name)
        return;
    known = name;
    Q_EMIT refined(path);
}

} // namespace app
