#pragma once

#include <QByteArrayView>
#include <QString>

namespace kit {

// Writes files that only their owner may read. Shared documents and pin pictures are plain
// files another application reads too, so their mode is their only protection: a file is
// never visible, not even for a moment, with a wider mode or half its bytes.
class SharedFileWriter {
public:
    // Creates the folder and any missing parents with mode 0700. Existing folders keep their
    // mode. True when the folder exists afterwards.
    static bool makePrivateFolder(const QString &path);

    // Writes the bytes to a temporary file in the target's folder, created 0600 before any
    // byte is written, flushes it to disk and renames it over the target. A reader sees the
    // old file or the new one, never a part. False when nothing was replaced.
    static bool writeAtomically(const QString &path, QByteArrayView bytes);
};

} // namespace kit
