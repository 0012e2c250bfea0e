#pragma once

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QStringList>

#include <optional>

namespace platform {

// The default web browser as the desktop's MIME associations name it: the application set for
// "x-scheme-handler/https" in the mimeapps.list files, read in their order of precedence, and
// its desktop entry's name.
class DefaultBrowser {
public:
    DefaultBrowser() = delete;

    // The XDG folders and desktops the associations are read from.
    struct Places {
        QString configHome;
        QStringList configDirs;
        QString dataHome;
        QStringList dataDirs;
        // XDG_CURRENT_DESKTOP in lower case, most specific first ("ubuntu", "gnome").
        QStringList desktops;

        // From XDG_CONFIG_HOME, XDG_CONFIG_DIRS, XDG_DATA_HOME, XDG_DATA_DIRS and
        // XDG_CURRENT_DESKTOP, with the XDG defaults for those unset.
        static Places fromEnvironment();
    };

    static constexpr QStringView scheme = u"x-scheme-handler/https";

    // The association files in the order they are asked: per folder, the desktop-specific
    // files before mimeapps.list; the user's configuration, then the system's, then the
    // applications folders; the older defaults.list files last.
    static QStringList associationFiles(const Places &places);
    // The applications folders the entries are looked up in, the user's first.
    static QStringList applicationFolders(const Places &places);

    // The desktop-entry ids ("firefox.desktop") one association file lists as the defaults of
    // `mimeType`, in order; none for a file that cannot be read. Lines that make no sense are
    // passed over.
    static QStringList defaultsIn(const QByteArray &file, QStringView mimeType);

    // The name of the first installed application any file names for the https scheme; none
    // when there is none.
    static std::optional<QString> name(const Places &places, const QLocale &locale);
    // The same for this session's folders and desktops and the user's locale; empty when none.
    static QString current();
};

} // namespace platform
