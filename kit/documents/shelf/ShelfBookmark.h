#pragma once

#include <QByteArray>
#include <QString>

#include <cerrno>
#include <expected>
#include <optional>

namespace kit {

// What the shelf keeps of a file besides its path: the path and the file's identity (device
// and inode) when the bookmark was made, as Base64 of {"dev","ino","path","v":1}. It finds a
// file renamed within its folder, and reading the recorded path back touches nothing.
struct ShelfBookmark {
    // How many entries of the recorded folder a resolve looks through for a renamed file.
    static constexpr qsizetype scanLimit = 10000;
    // The errno of a resolve that stopped looking at `scanLimit` entries: the file may still
    // be there, so nothing may be concluded from it.
    static constexpr int scanCutShort = EOVERFLOW;

    struct Resolved {
        QString path;
        // The file was found under another name, so the bookmark should be made anew.
        bool stale = false;
        friend bool operator==(const Resolved &, const Resolved &) = default;
    };

    // Nothing when the path names nothing (a dangling link included).
    static std::optional<QByteArray> make(const QString &path);
    // The path the bookmark recorded, without looking at the file; nothing for a blob of
    // another form.
    static std::optional<QString> recordedPath(const QByteArray &bookmark);
    // The file the bookmark names now, or the errno of why it cannot be found (EINVAL for a
    // blob of another form, written on another platform).
    static std::expected<Resolved, int> resolve(const QByteArray &bookmark);
};

} // namespace kit
