/*
 * Turns .desktop files into applications that can be looked up. A file goes through readFile,
 * which returns a bounded number of bytes, and then through parse, which picks the wanted keys out
 * of the main group. scan does this for whole folders and fills three hashes: entries by id, and
 * two that lead from a window class or a case-folded id back to an id. byID and byWindowClass
 * answer from those hashes without touching the disk, while find reads candidate files for one id
 * and needs no index. scan and find take the folders in the order given, so the caller's order
 * decides which file wins.
 */
#include "platform/desktop/DesktopEntryIndex.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {

namespace {

// Real entries are a few kilobytes; translations for many languages make some reach 100 KB.
constexpr qint64 largestEntry = 1024 * 1024;

// The file's bytes, or nothing. Entries are often links (alternatives, Flatpak exports), so links
// are followed; anything but a regular file is refused before a byte is read, so a FIFO named
// like an entry cannot stall the scan.
std::optional<QByteArray> readFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Opening a FIFO that has no writer would wait here, before the type check below is reached;
    // O_NONBLOCK makes the open return at once.
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return std::nullopt;
    QByteArray bytes;
    struct stat status {};
    // The descriptor is examined, not the path, so the answer describes the very file that is read
    // even if the path is replaced in between. The size is checked before the buffer is made, so a
    // huge file costs no memory.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= largestEntry) {
        bytes.resize(qsizetype(status.st_size));
        qsizetype done = 0;
        // A read may return fewer bytes than asked for, so the loop goes on where the last one
        // stopped. A file that shrank meanwhile ends it with a read of 0, and an error ends it
        // too; truncate then cuts off the unfilled tail.
        while (done < bytes.size()) {
            const ssize_t got = ::read(descriptor, bytes.data() + done, std::size_t(bytes.size() - done));
            if (got <= 0)
                break;
            done += got;
        }
        bytes.truncate(done);
    } else {
        ::close(descriptor);
        return std::nullopt;
    }
    ::close(descriptor);
    return bytes;
}

// What parse collects from one file. The two flags stay false unless the file sets them, so a file
// without a Type is not taken for an application.
struct Parsed {
    std::optional<QString> name;
    std::optional<QString> windowClass;
    std::optional<QString> icon;
    std::optional<QString> exec;
    QStringList categories;
    bool hidden = false;
    bool application = false;
};

// Undoes the escapes of a desktop-entry string value.
QString unescape(QStringView value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            out.append(value[i]);
            continue;
        }
        const QChar next = value[++i];
        // The default case also serves the doubled backslash: a\sb\\c becomes "a b\c".
        switch (next.unicode()) {
        case 's': out.append(u' '); break;
        case 'n': out.append(u'\n'); break;
        case 't': out.append(u'\t'); break;
        case 'r': out.append(u'\r'); break;
        default: out.append(next); break;
        }
    }
    return out;
}

// The keys of the [Desktop Entry] group this index needs. The name in the user's language is
// chosen by the usual order: Name[ll_CC], Name[ll], Name.
Parsed parse(const QByteArray &bytes, const QLocale &locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    const QString territory = QLocale::territoryToCode(locale.territory());
    // For German in Austria these are "Name[de_AT]" and "Name[de]".
    const QString exact = u"Name["_s + language + u'_' + territory + u']';
    const QString general = u"Name["_s + language + u']';

    Parsed parsed;
    std::optional<QString> exactName, generalName;
    bool inMainGroup = false;
    for (const QByteArray &rawLine : bytes.split('\n')) {
        // Trimming also removes the carriage return of a file with CRLF line ends, which would
        // otherwise spoil the comparisons below.
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // Other groups, such as "[Desktop Action new-window]", carry Name and Exec keys of
            // their own, which would overwrite the application's if they were read.
            inMainGroup = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0)
            continue;
        const QString key = line.left(equals).trimmed();
        // Trimmed before the escapes are undone, so that a space written as \s at either end of
        // the value survives.
        const QString value = unescape(QStringView(line).mid(equals + 1).trimmed());
        if (key == u"Name")
            parsed.name = value;
        else if (key == exact)
            exactName = value;
        else if (key == general)
            generalName = value;
        else if (key == u"StartupWMClass" && !value.isEmpty())
            parsed.windowClass = value;
        else if (key == u"Icon" && !value.isEmpty())
            parsed.icon = value;
        else if (key == u"Exec" && !value.isEmpty())
            parsed.exec = value;
        else if (key == u"Categories")
            parsed.categories = value.split(u';', Qt::SkipEmptyParts);
        else if (key == u"Hidden")
            parsed.hidden = value == u"true";
        else if (key == u"Type")
            parsed.application = value == u"Application";
    }
    // The translations are held back until all lines are read, because they may stand before or
    // after the plain Name. An empty one counts as missing: with "Name[de_AT]=" and
    // "Name[de]=Rechner" the name is "Rechner".
    if (exactName && !exactName->isEmpty())
        parsed.name = exactName;
    else if (generalName && !generalName->isEmpty())
        parsed.name = generalName;
    return parsed;
}

} // namespace

QStringList DesktopEntryIndex::applicationFolders()
{
    QStringList folders;
    for (const QString &data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + u"/applications"_s);
    return folders;
}

DesktopEntryIndex DesktopEntryIndex::scan(const QStringList &folders, const QLocale &locale)
{
    DesktopEntryIndex index;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        // The id is cut from the path by the length of this prefix, so a path that does not begin
        // with it is skipped rather than cut in the wrong place.
        const QString base = QDir(folder).absolutePath() + u'/';
        QDirIterator files(folder, {u"*.desktop"_s}, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (files.hasNext()) {
            const QString path = files.next();
            if (!path.startsWith(base))
                continue;
            // Below "/usr/share/applications/", the file "kde4/dolphin.desktop" gets the id
            // "kde4-dolphin".
            QString id = path.mid(base.size());
            id.chop(8); // ".desktop"
            id.replace(u'/', u'-');
            if (id.isEmpty() || seen.contains(id))
                continue;
            const std::optional<QByteArray> bytes = readFile(path);
            if (!bytes)
                continue;
            // Marked after the file was read but before its content is judged: an unreadable file
            // leaves the id open to a later folder, while a hidden one closes it.
            seen.insert(id);
            const Parsed parsed = parse(*bytes, locale);
            if (parsed.hidden || !parsed.application || !parsed.name)
                continue;
            Entry entry{.id = id,
                        .name = *parsed.name,
                        .windowClass = parsed.windowClass,
                        .icon = parsed.icon,
                        .categories = parsed.categories};
            // The class is taken from the entry before the last insert below moves the entry away.
            if (entry.windowClass)
                index.m_idByWindowClass.insert(*entry.windowClass, id);
            index.m_idByFoldedID.insert(id.toCaseFolded(), id);
            index.m_entries.insert(id, std::move(entry));
        }
    }
    return index;
}

std::optional<QByteArray> DesktopEntryIndex::readSmallFile(const QString &path)
{
    return readFile(path);
}

std::optional<DesktopEntryIndex::Entry> DesktopEntryIndex::find(const QString &id, const QStringList &folders,
                                                              const QLocale &locale)
{
    if (id.isEmpty() || id.contains(u'/') || id.startsWith(u'.') || id.contains(QChar(0)))
        return std::nullopt;
    // The file of "kde4-dolphin" may be "kde4-dolphin.desktop" or "kde4/dolphin.desktop": each
    // "-" from the left may stand for a folder.
    QStringList names{id};
    // Slashes from earlier rounds stay, so "a-b-c" is tried as "a-b-c", "a/b-c" and "a/b/c".
    QString name = id;
    for (qsizetype dash = name.indexOf(u'-'); dash > 0; dash = name.indexOf(u'-', dash + 1)) {
        name[dash] = u'/';
        names.append(name);
    }
    // All spellings are tried in one folder before the next folder, so precedence between folders
    // outranks the spelling.
    for (const QString &folder : folders) {
        for (const QString &each : std::as_const(names)) {
            const std::optional<QByteArray> bytes = readFile(folder + u'/' + each + u".desktop"_s);
            if (!bytes)
                continue;
            const Parsed parsed = parse(*bytes, locale);
            // The first readable file decides, as in scan; going on to a later folder would bring
            // back an application the user has hidden.
            if (parsed.hidden || !parsed.application || !parsed.name)
                return std::nullopt;
            return Entry{.id = id,
                         .name = *parsed.name,
                         .windowClass = parsed.windowClass,
                         .icon = parsed.icon,
                         .exec = parsed.exec,
                         .categories = parsed.categories};
        }
    }
    return std::nullopt;
}

std::optional<DesktopEntryIndex::Entry> DesktopEntryIndex::byID(const QString &id) const
{
    if (const auto found = m_entries.constFind(id); found != m_entries.cend())
        return *found;
    return std::nullopt;
}

std::optional<DesktopEntryIndex::Entry> DesktopEntryIndex::byWindowClass(const std::optional<QString> &instanceName,
                                                                         const std::optional<QString> &className) const
{
    // Both names are tried against the announced classes before either is tried against the ids,
    // so an explicit StartupWMClass beats a matching file name. This comparison respects case; the
    // one with the ids does not.
    for (const auto &name : {className, instanceName}) {
        if (name) {
            if (const auto found = m_idByWindowClass.constFind(*name); found != m_idByWindowClass.cend())
                return byID(*found);
        }
    }
    // Many entries announce no class, but are named after the program whose class they carry
    // ("firefox-esr" for the class "Firefox-esr").
    for (const auto &name : {className, instanceName}) {
        if (name) {
            if (const auto found = m_idByFoldedID.constFind(name->toCaseFolded()); found != m_idByFoldedID.cend())
                return byID(*found);
        }
    }
    return std::nullopt;
}

} // namespace platform
