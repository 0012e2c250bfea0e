#pragma once

#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The installed applications' desktop entries, by id and by the window class they announce.
// An application is known here by its entry's id ("org.keepassxc.KeePassXC", the file name
// without ".desktop", with the folders below "applications" joined by "-") and named by the
// entry's Name in the user's language.
class DesktopEntryIndex {
public:
    struct Entry {
        QString id;
        QString name;
        // StartupWMClass: the window class the application's windows carry.
        std::optional<QString> windowClass;
        // Icon: a name in the icon theme, or the absolute path of a picture; as written.
        std::optional<QString> icon;
        // Exec: the command line, string escapes undone, its quoting and field codes still in.
        // Only `find`, which reads one entry to start it, fills it; the index keeps none.
        std::optional<QString> exec;
        // Categories: the freedesktop categories it declares ("Development", "IDE"), in order;
        // kept by the index, so an application's category is answered without reading a file.
        QStringList categories;

        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // The "applications" folders in the order of precedence: $XDG_DATA_HOME, then $XDG_DATA_DIRS.
    static QStringList applicationFolders();

    // Reads every entry below the folders. An id found in an earlier folder hides the same id in
    // later ones, also when the earlier entry is marked Hidden (the user removed it). Unreadable
    // and malformed files are skipped.
    static DesktopEntryIndex scan(const QStringList &folders, const QLocale &locale);

    // The one entry with this id ("org.mozilla.firefox"), looked up in the folders without
    // reading the others: an id found in an earlier folder hides the same id in later ones, as
    // in `scan`. Ids name files inside the folders only: one holding "/" or starting with "."
    // finds nothing.
    static std::optional<Entry> find(const QString &id, const QStringList &folders, const QLocale &locale);
    // The bytes of a small regular file (at most 1 MiB), links followed; nothing for anything
    // else, so a FIFO in place of a file cannot stall the reader.
    static std::optional<QByteArray> readSmallFile(const QString &path);

    // The entry with this id; none for a hidden or unknown one.
    std::optional<Entry> byID(const QString &id) const;
    // The entry of a window with this WM_CLASS: the one announcing the class (then the instance)
    // as its StartupWMClass, else the one whose id is the class or the instance, in any case.
    std::optional<Entry> byWindowClass(const std::optional<QString> &instanceName,
                                       const std::optional<QString> &className) const;
    // Every entry, in no particular order.
    QList<Entry> entries() const { return m_entries.values(); }

    qsizetype size() const { return m_entries.size(); }

private:
    QHash<QString, Entry> m_entries;
    QHash<QString, QString> m_idByWindowClass;
    QHash<QString, QString> m_idByFoldedID;
};

} // namespace platform
