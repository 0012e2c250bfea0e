#pragma once

#include "core/capture/DetectedVavi.h"
#include "core/capture/PasteboardSnapshot.h"
#include "kit/foundation/Date.h"

#include <QLatin1StringView>
#include <QString>
#include <QUuid>

#include <array>
#include <optional>

// Turns one read of the pasteboard into a history entry: decides what the copy is, fills in
// the new entry and marks secrets. A pure function of its arguments; it keeps no state, reads
// no settings and may run on any thread.
namespace vavi::VaviDetector {

// The longest plain text taken, in UTF-16 code units.
inline constexpr qsizetype maxTextLength = 1000000;
// The largest RTF or HTML form kept, in bytes, each form on its own.
inline constexpr qsizetype maxRichDataSize = 2000000;
// The most files one copy keeps.
inline constexpr qsizetype maxFiles = 200;
// The image types a snapshot takes, in order of preference: of those the copy's owner offers,
// the first whose bytes `readsAsImage`.
inline constexpr std::array<QLatin1StringView, 4> imageTypes{
    QLatin1StringView("public.png"), QLatin1StringView("public.tiff"), QLatin1StringView("public.jpeg"),
    QLatin1StringView("public.heic")};

// Whether image bytes are of a kind detection can take: a PNG, JPEG or TIFF whose header a
// decoder of this system reads. Without Qt's TIFF reader (qt6-image-formats-plugins) no TIFF
// is. Any thread.
bool readsAsImage(const QByteArray &bytes);

// What the copy is, tried in order: files, a text (link, colour, code, rich or plain text), an
// image of at most `imageLimit` bytes, a URL with a scheme; none when nothing can be kept.
// `sensitiveLifetime` in seconds switches on the marking of secrets; absent, nothing is marked.
// `id` becomes the new entry's id and `now` its date.
std::optional<DetectedVavi> detect(const PasteboardSnapshot &snapshot, qint64 imageLimit,
                                   std::optional<double> sensitiveLifetime,
                                   const std::optional<QString> &appID, const std::optional<QString> &appName,
                                   kit::Date now, QUuid id);

} // namespace vavi::VaviDetector
