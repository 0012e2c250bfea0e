#include "platform/desktop/IconThemeLookup.h"

#include "kit/process/SmallFile.h"

#include <QDir>
#include <QFileInfo>

#include <array>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// A theme's description is a few kilobytes; Adwaita's, with every folder listed, about 30 KB.
constexpr qint64 largestIndex = 1024 * 1024;

// The picture types a theme folder holds, in the order QIcon tries them.
constexpr std::array pictureSuffixes{u".png", u".svg", u".xpm"};

using Groups = QHash<QString, QHash<QString, QString>>;

// The groups of an index.theme file; an unreadable or oversized file has none. Read through the
// one bounded reader: a theme folder is anyone's to fill, and a fifo or a device placed there
// must not hold the worker that looks icons up (nor, through it, the application's quit).
Groups readIndex(const QString &path)
{
    Groups groups;
    const std::optional<QByteArray> text = kit::smallFileBytes(path, largestIndex);
    if (!text)
        return groups;
    QString group;
    for (const QByteArray &rawLine : text->split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            group = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            groups[group].insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return groups;
}

QStringList listValue(const QString &value)
{
    QStringList items;
    for (const QString &item : value.split(u',', Qt::SkipEmptyParts)) {
        if (const QString trimmed = item.trimmed(); !trimmed.isEmpty())
            items.append(trimmed);
    }
    return items;
}

// Whether `candidate` fits the preferred size better than `best`.
bool better(int candidateSize, bool candidateScalable, int bestSize, bool bestScalable)
{
    if (candidateScalable != bestScalable)
        return candidateScalable;
    const int wanted = IconThemeLookup::preferredSize;
    const bool candidateLarge = candidateSize >= wanted;
    const bool bestLarge = bestSize >= wanted;
    if (candidateLarge != bestLarge)
        return candidateLarge;
    // Among large ones the smallest decodes fastest; among small ones the largest looks best.
    return candidateLarge ? candidateSize < bestSize : candidateSize > bestSize;
}

} // namespace

IconThemeLookup::IconThemeLookup(Setting setting) : m_setting(std::move(setting)) {}

std::optional<QString> IconThemeLookup::file(const QString &given)
{
    if (given.isEmpty() || given.contains(u'/') || given.contains(QChar(0)) || given.startsWith(u'.'))
        return std::nullopt;
    // Older entries name the file ("editor.png"); the theme knows the icon by its name.
    QString name = given;
    for (const char16_t *suffix : pictureSuffixes) {
        if (name.endsWith(QStringView(suffix), Qt::CaseInsensitive) && name.size() > QStringView(suffix).size()) {
            name.chop(QStringView(suffix).size());
            break;
        }
    }
    for (QString tried = name;;) {
        if (std::optional<QString> found = inThemes(tried))
            return found;
        const qsizetype dash = tried.lastIndexOf(u'-');
        if (dash <= 0)
            break;
        tried.truncate(dash);
    }
    for (const QString &folder : m_setting.fallbackPaths) {
        const QSet<QString> &files = filesIn(folder);
        for (const char16_t *suffix : pictureSuffixes) {
            if (files.contains(name + QStringView(suffix)))
                return QDir(folder).absoluteFilePath(name + QStringView(suffix));
        }
    }
    return std::nullopt;
}

std::optional<QString> IconThemeLookup::inThemes(const QString &name)
{
    if (m_themeOrder.isEmpty()) {
        // The theme first, each inherited theme after the one naming it, hicolor last, each once.
        QStringList pending{m_setting.themeName};
        while (!pending.isEmpty()) {
            const QString next = pending.takeFirst();
            if (next.isEmpty() || m_themeOrder.contains(next) || next == u"hicolor")
                continue;
            m_themeOrder.append(next);
            pending = theme(next).inherits + pending;
        }
        m_themeOrder.append(u"hicolor"_s);
    }
    for (const QString &themeName : std::as_const(m_themeOrder)) {
        if (std::optional<QString> found = inTheme(theme(themeName), name))
            return found;
    }
    return std::nullopt;
}

std::optional<QString> IconThemeLookup::inTheme(const Theme &theme, const QString &name)
{
    std::optional<Found> best;
    for (const Folder &folder : theme.folders) {
        const QSet<QString> &files = filesIn(folder.path);
        for (const char16_t *suffix : pictureSuffixes) {
            const QString fileName = name + QStringView(suffix);
            if (!files.contains(fileName))
                continue;
            const bool scalable = folder.scalable && QStringView(suffix) == u".svg";
            if (!best || better(folder.size, scalable, best->size, best->scalable))
                best = Found{QDir(folder.path).absoluteFilePath(fileName), folder.size, scalable};
        }
    }
    if (!best)
        return std::nullopt;
    return best->path;
}

const IconThemeLookup::Theme &IconThemeLookup::theme(const QString &name)
{
    if (const auto known = m_themes.constFind(name); known != m_themes.cend())
        return *known;
    Theme made;
    // A theme may be spread over several search paths; its description is the first one found.
    QStringList roots;
    Groups groups;
    for (const QString &searchPath : m_setting.searchPaths) {
        const QString root = QDir(searchPath).absoluteFilePath(name);
        if (!QFileInfo(root).isDir())
            continue;
        roots.append(root);
        if (groups.isEmpty())
            groups = readIndex(root + u"/index.theme"_s);
    }
    const QHash<QString, QString> main = groups.value(u"Icon Theme"_s);
    made.inherits = listValue(main.value(u"Inherits"_s));
    const QStringList folders = listValue(main.value(u"Directories"_s)) + listValue(main.value(u"ScaledDirectories"_s));
    for (const QString &folder : folders) {
        const QHash<QString, QString> keys = groups.value(folder);
        const int size = keys.value(u"Size"_s).toInt();
        const int scale = std::max(1, keys.value(u"Scale"_s).toInt());
        const bool scalable = keys.value(u"Type"_s) == u"Scalable";
        for (const QString &root : std::as_const(roots))
            made.folders.push_back({root + u'/' + folder, size * scale, scalable});
    }
    return *m_themes.insert(name, std::move(made));
}

const QSet<QString> &IconThemeLookup::filesIn(const QString &folder)
{
    if (const auto known = m_files.constFind(folder); known != m_files.cend())
        return *known;
    QSet<QString> files;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Readable);
    for (const QString &each : names)
        files.insert(each);
    return *m_files.insert(folder, std::move(files));
}

} // namespace platform
