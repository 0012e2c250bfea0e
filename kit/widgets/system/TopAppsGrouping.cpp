/*
 * Decides from paths and names alone whom a process is counted for, without touching the disk.
 * `owner` tries its rules in order and falls back to the file name; `isUserApp` then tells whether
 * an application found that way is the user's or the system's.
 */
#include "kit/widgets/system/TopAppsGrouping.h"

#include <array>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// `through` is the index of the last component kept: "Applications", "A.app", "Contents" with 1
// gives "/Applications/A.app".
QString joinedComponents(const QStringList &components, qsizetype through)
{
    return u'/' + components.mid(0, through + 1).join(u'/');
}

} // namespace

TopAppsOwner TopAppsGrouping::owner(const QString &path, const QSet<QString> &appPaths)
{
    const QStringList components = path.split(u'/', Qt::SkipEmptyParts);
    std::optional<qsizetype> outermostApp;
    // Going from the end makes the first listed bundle the deepest one. Each unlisted bundle
    // overwrites `outermostApp`, which so ends at the one nearest the root. With only /A.app
    // listed, /A.app/Contents/B.app/b passes over B.app and gives /A.app.
    for (qsizetype i = components.size() - 1; i >= 0; --i) {
        if (!components[i].endsWith(u".app"))
            continue;
        const QString candidate = joinedComponents(components, i);
        if (appPaths.contains(candidate))
            return {TopAppsOwner::Kind::app, candidate};
        outermostApp = i;
    }
    if (outermostApp)
        return {TopAppsOwner::Kind::app, joinedComponents(components, *outermostApp)};
    // Linux applications are plain executables: the host lists those of windowed applications.
    if (appPaths.contains(path))
        return {TopAppsOwner::Kind::app, path};
    for (qsizetype i = 0; i < components.size(); ++i) {
        if (!components[i].endsWith(u".xpc") && !components[i].endsWith(u".appex"))
            continue;
        // The nearest framework above the helper gives the name. The 10 characters cut are
        // ".framework", so "Foo.framework" becomes "Foo".
        for (qsizetype j = i - 1; j >= 0; --j)
            if (components[j].endsWith(u".framework"))
                return {TopAppsOwner::Kind::framework, components[j].chopped(10)};
        return {TopAppsOwner::Kind::bundle, joinedComponents(components, i)};
    }
    return {TopAppsOwner::Kind::program, components.isEmpty() ? path : components.last()};
}

bool TopAppsGrouping::isUserApp(const QString &bundlePath, const QSet<QString> &appPaths)
{
    if (appPaths.contains(bundlePath))
        return true;
    // Has to come before the folder test below, whose "/System/" would refuse these applications.
    if (bundlePath.contains(u"/System/Applications/"))
        return true;
    if (bundlePath.contains(u"/Library/Developer/CoreSimulator/"))
        return false;
    static constexpr std::array<QStringView, 6> systemFolders{u"/System/", u"/Library/Apple/", u"/usr/",
                                                              u"/bin/",    u"/sbin/",         u"/private/"};
    for (QStringView folder : systemFolders)
        if (bundlePath.startsWith(folder))
            return false;
    return true;
}

std::optional<QString> TopAppsGrouping::longestMatch(const QString &name, const QStringList &candidates)
{
    // The added spaces make only whole words match, also at either end: "Notes" is found in "Notes
    // Helper", "Note" is not.
    const QString haystack = u' ' + name + u' ';
    std::optional<QString> best;
    for (const QString &candidate : candidates) {
        if (candidate.isEmpty() || !haystack.contains(u' ' + candidate + u' '))
            continue;
        if (!best || candidate.size() > best->size())
            best = candidate;
    }
    return best;
}

QString TopAppsGrouping::shortName(const QString &name)
{
    if (name.contains(u' '))
        return name;
    const QStringList pieces = name.split(u'.', Qt::SkipEmptyParts);
    static const QStringList prefixes{u"com"_s, u"org"_s, u"net"_s, u"io"_s, u"app"_s};
    // At least three pieces are asked for, so "com.example" stays whole.
    if (pieces.size() >= 3 && prefixes.contains(pieces.first()))
        return pieces.last();
    return name;
}

} // namespace kit
