/*
 * Finds the name of the default browser by walking the MIME association files in order of
 * precedence. `Places` gathers folders and desktop names from the environment, from which the
 * lists of association files and applications folders are built. `name` parses each readable file
 * for application ids and looks each id up in the applications folders, stopping at the first one
 * that yields a usable name.
 */
#include "platform/desktop/DefaultBrowser.h"

#include "platform/desktop/DesktopEntryIndex.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// An unset or empty variable, or one with only relative entries, gives the fallback. "/a::b:/c"
// gives "/a" and "/c".
QStringList pathList(const char *variable, const QStringList &fallback)
{
    QStringList folders;
    for (const QString &each : qEnvironmentVariable(variable).split(u':', Qt::SkipEmptyParts)) {
        // Relative entries are invalid in the XDG lists and ignored.
        if (QDir::isAbsolutePath(each))
            folders.append(each);
    }
    return folders.isEmpty() ? fallback : folders;
}

QString homeFolder(const char *variable, const QString &fallback)
{
    const QString set = qEnvironmentVariable(variable);
    // An unset variable reads as an empty string, which is not absolute, so it takes the fallback
    // too. The fallback must start with a slash, as it is joined straight to the home path.
    return QDir::isAbsolutePath(set) ? set : QDir::homePath() + fallback;
}

} // namespace

DefaultBrowser::Places DefaultBrowser::Places::fromEnvironment()
{
    Places places{
        .configHome = homeFolder("XDG_CONFIG_HOME", u"/.config"_s),
        .configDirs = pathList("XDG_CONFIG_DIRS", {u"/etc/xdg"_s}),
        .dataHome = homeFolder("XDG_DATA_HOME", u"/.local/share"_s),
        .dataDirs = pathList("XDG_DATA_DIRS", {u"/usr/local/share"_s, u"/usr/share"_s}),
        .desktops = {},
    };
    // The order is kept, since it decides which desktop's file is asked first: "ubuntu:GNOME"
    // becomes "ubuntu", "gnome".
    for (const QString &desktop : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts)) {
        // A desktop name becomes part of a file name: nothing that could leave the folder.
        if (!desktop.contains(u'/') && !desktop.startsWith(u'.'))
            places.desktops.append(desktop.toLower());
    }
    return places;
}

QStringList DefaultBrowser::applicationFolders(const Places &places)
{
    QStringList folders{places.dataHome + u"/applications"_s};
    for (const QString &data : places.dataDirs)
        folders.append(data + u"/applications"_s);
    return folders;
}

QStringList DefaultBrowser::associationFiles(const Places &places)
{
    QStringList folders{places.configHome};
    folders += places.configDirs;
    folders += applicationFolders(places);
    QStringList files;
    for (const QString &folder : std::as_const(folders)) {
        // With the one desktop "gnome", the configuration home gives gnome-mimeapps.list and then
        // mimeapps.list before the next folder's turn.
        for (const QString &desktop : places.desktops)
            files.append(folder + u'/' + desktop + u"-mimeapps.list"_s);
        files.append(folder + u"/mimeapps.list"_s);
    }
    for (const QString &folder : applicationFolders(places))
        files.append(folder + u"/defaults.list"_s);
    return files;
}

QStringList DefaultBrowser::defaultsIn(const QByteArray &file, QStringView mimeType)
{
    QStringList ids;
    bool inDefaults = false;
    for (const QByteArray &raw : file.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Any other group header switches this off again, so the same key under another group
            // is not taken as a default.
            inDefaults = line == u"[Default Applications]";
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inDefaults || equals <= 0 || QStringView(line).left(equals).trimmed() != mimeType)
            continue;
        // Ids from repeated lines for the type add up in file order. "a.desktop;b;c.desktop" gives
        // the first and the third.
        for (const QString &id : line.mid(equals + 1).split(u';', Qt::SkipEmptyParts)) {
            const QString trimmed = id.trimmed();
            // 8 is the length of ".desktop". A bare ".desktop" is refused, so `name` can chop the
            // suffix and still have an id left.
            if (trimmed.endsWith(u".desktop"_s) && trimmed.size() > 8)
                ids.append(trimmed);
        }
    }
    return ids;
}

std::optional<QString> DefaultBrowser::name(const Places &places, const QLocale &locale)
{
    const QStringList folders = applicationFolders(places);
    for (const QString &path : associationFiles(places)) {
        const std::optional<QByteArray> bytes = DesktopEntryIndex::readSmallFile(path);
        if (!bytes)
            continue;
        for (const QString &id : defaultsIn(*bytes, scheme)) {
            const std::optional<DesktopEntryIndex::Entry> entry =
                DesktopEntryIndex::find(id.chopped(8), folders, locale);
            // An id with no entry, or with a blank name, does not end the search: the next id is
            // tried, then the next file.
            if (entry && !entry->name.trimmed().isEmpty())
                return entry->name;
        }
    }
    return std::nullopt;
}

QString DefaultBrowser::current()
{
    // The environment is read anew on each call, and a missing name turns into an empty string.
    return name(Places::fromEnvironment(), QLocale()).value_or(QString());
}

} // namespace platform
