#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace app {

// The preview's scratch files on disk. A copy's text is private, so the files live in a folder
// only this user can enter: the root folder is made 0700 and used only while it is a real
// folder of ours with no access for anybody else; each preview gets a new subfolder with a
// random name, made 0700, holding one file created 0600 that never follows or replaces an
// existing name. Nothing here follows a symbolic link.
class PreviewScratch {
public:
    PreviewScratch() = delete;

    // The root folder's path: under `runtimeDir` ($XDG_RUNTIME_DIR) when it is an absolute
    // path, else under `tempDir`. A test build's folder carries its tag.
    static QString rootPath(const std::optional<QString> &runtimeDir, const QString &tempDir,
                            const std::optional<QString> &testTag);
    // The same, read from this process's environment.
    static QString standardRootPath(const std::optional<QString> &testTag);

    // Writes `bytes` as `fileName` in a new subfolder of `root`, making the root when it is
    // missing; answers the subfolder and the file's path. None when the root is not a folder of
    // this user closed to everyone else, or anything fails; a subfolder made before the
    // failure stays until the root goes.
    struct Written {
        QString folder;
        QString file;
    };
    static std::optional<Written> write(const QString &root, const QString &fileName, QByteArrayView bytes);

    // Deletes `path` with everything below it. Links are removed, never followed; a root that
    // is a link or not this user's is left alone. Errors are ignored.
    static void remove(const QString &path);
};

} // namespace app
