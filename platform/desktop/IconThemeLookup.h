#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace platform {

// Finds the picture file of a named icon in the desktop's icon theme, as QIcon::fromTheme
// does: the theme, then the themes it inherits, then "hicolor"; in each, every folder its
// index.theme lists, below every search path; a name found nowhere is tried again without its
// last "-" part ("org.example-editor" → "org.example"), and at last as a loose file in the
// fallback folders. Unlike QIcon, it touches no shared state, so it runs on any thread, and it
// reads each folder once, so resolving hundreds of names costs a few directory listings.
//
// One lookup serves one thread; make another for another thread.
class IconThemeLookup {
public:
    struct Setting {
        // QIcon::themeName(), themeSearchPaths() and fallbackSearchPaths(), read on the UI thread.
        QString themeName;
        QStringList searchPaths;
        QStringList fallbackPaths;
    };

    // The size in pixels a file is chosen for: the smallest fixed size at least this large,
    // else the largest; a scalable picture before any fixed one.
    static constexpr int preferredSize = 64;

    explicit IconThemeLookup(Setting setting);

    // The absolute path of the picture that draws `name`, or none. A name that could step
    // outside the theme's folders (one with "/", or starting with ".") finds nothing.
    std::optional<QString> file(const QString &name);

private:
    struct Folder {
        QString path;
        int size = 0;
        bool scalable = false;
    };
    struct Theme {
        std::vector<Folder> folders;
        QStringList inherits;
    };
    struct Found {
        QString path;
        int size = 0;
        bool scalable = false;
    };

    const Theme &theme(const QString &name);
    const QSet<QString> &filesIn(const QString &folder);
    std::optional<QString> inThemes(const QString &name);
    std::optional<QString> inTheme(const Theme &theme, const QString &name);

    Setting m_setting;
    QStringList m_themeOrder;
    QHash<QString, Theme> m_themes;
    QHash<QString, QSet<QString>> m_files;
};

} // namespace platform
