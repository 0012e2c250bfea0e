/*
 * Swaps the process-wide icon theme for a small one written to a temporary folder, and puts the
 * old one back at the end of its life. The constructor saves the current settings, writes the
 * theme's index and pictures, and only then points QIcon at them. Because the setting is global,
 * fixtures whose lives overlap have to be destroyed in the reverse order of their making.
 */
#pragma once

#include <QDir>
#include <QIcon>
#include <QImage>
#include <QSaveFile>
#include <QTemporaryDir>

// A small hicolor icon theme in a temporary folder, made the theme icons are looked up in for
// the life of the fixture: an application icon, a folder and a plain-text document.
class PanelIconThemeFixture {
public:
    PanelIconThemeFixture()
        : m_paths(QIcon::themeSearchPaths()), m_theme(QIcon::themeName())
    {
        const QDir root(m_dir.path());
        root.mkpath(QStringLiteral("icons/hicolor/32x32/apps"));
        root.mkpath(QStringLiteral("icons/hicolor/32x32/places"));
        root.mkpath(QStringLiteral("icons/hicolor/32x32/mimetypes"));
        // A theme folder counts only if it is listed under Directories and has a section of its
        // own, so a new folder has to be added in both places.
        write(QStringLiteral("icons/hicolor/index.theme"),
              "[Icon Theme]\nName=Hicolor\nDirectories=32x32/apps,32x32/places,32x32/mimetypes\n\n"
              "[32x32/apps]\nSize=32\nType=Fixed\nContext=Applications\n\n"
              "[32x32/places]\nSize=32\nType=Fixed\nContext=Places\n\n"
              "[32x32/mimetypes]\nSize=32\nType=Fixed\nContext=MimeTypes\n");
        picture(QStringLiteral("icons/hicolor/32x32/apps/org.example.Notes.png"), Qt::yellow);
        picture(QStringLiteral("icons/hicolor/32x32/places/folder.png"), Qt::blue);
        picture(QStringLiteral("icons/hicolor/32x32/mimetypes/text-plain.png"), Qt::white);
        QIcon::setThemeSearchPaths({root.filePath(QStringLiteral("icons"))});
        QIcon::setThemeName(QStringLiteral("hicolor"));
    }

    ~PanelIconThemeFixture()
    {
        // The destructor's body runs before the members are destroyed, so QIcon has left the
        // temporary folder by the time m_dir deletes it.
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_theme);
    }

    // Nothing checks that the file exists; tests also use this to name pictures that are not
    // there.
    QString path(const QString &relative) const { return QDir(m_dir.path()).filePath(relative); }

    void write(const QString &relative, const QByteArray &bytes) const
    {
        // The file appears under its name at commit. Missing folders are not created, hence the
        // mkpath calls in the constructor.
        QSaveFile file(path(relative));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
    }

    void picture(const QString &relative, QColor colour) const
    {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(colour);
        image.save(path(relative), "png");
    }

private:
    QTemporaryDir m_dir;
    QStringList m_paths;
    QString m_theme;
};
