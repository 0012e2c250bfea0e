#pragma once

#include "core/capture/PasteboardSnapshot.h"

#include <QByteArray>
#include <QList>

#include <functional>
#include <optional>
#include <utility>

// Builds one snapshot from the targets a clipboard owner offers, asking for the data of only
// the targets that can matter and never for more than a cap per target. The reading itself is
// given as a function, so the rules run the same over X11 and in tests.
namespace platform::ClipboardSnapshotReader {

// What one target gave. `whole` is false when the owner had more than the cap: `bytes` then
// holds only the first bytes.
struct Fetched {
    QByteArray bytes;
    bool whole = true;
};
// Asks the owner for a target, reading at most `maxBytes` of it; none when the owner refused,
// failed or did not answer in time.
using Fetch = std::function<std::optional<Fetched>(const QByteArray &target, qsizetype maxBytes)>;

// The most bytes read of a plain-text target: a text longer than this is longer than detection
// takes whatever it holds (three UTF-8 bytes at most per UTF-16 unit). A text cut at the cap
// keeps one unit more than detection takes, so it is still refused as too long and the image
// is still not read for it, as for the whole text.
qsizetype maxTextBytes();
// The most bytes read of a source id, a URL with its title, or a list of files.
inline constexpr qsizetype maxSmallBytes = 65536;
inline constexpr qsizetype maxFileListBytes = 8 * 1024 * 1024;
// Images above this size are not read at all; the engine's own limit is usually far lower.
inline constexpr qsizetype defaultMaxImageBytes = 64 * 1024 * 1024;

// The snapshot of the content offering `targets`, or none when it offers nothing.
std::optional<vavi::PasteboardSnapshot> read(const QList<QByteArray> &targets, const Fetch &fetch,
                                             qsizetype maxImageBytes = defaultMaxImageBytes);

// The URLs of a "text/uri-list" (or of the GNOME file list, whose first line says "copy" or
// "cut"); none when a line is not a URL.
std::optional<QList<QUrl>> uriList(const QByteArray &bytes);
// The URL and title of a "text/x-moz-url": UTF-16 as browsers write it, or UTF-8.
std::pair<std::optional<QString>, std::optional<QString>> mozURL(const QByteArray &bytes);

} // namespace platform::ClipboardSnapshotReader
