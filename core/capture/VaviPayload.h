#pragma once

#include "core/capture/PasteboardSnapshot.h"
#include "core/capture/VaviImagePayload.h"
#include "core/records/VaviItem.h"

#include <QByteArray>
#include <QLatin1StringView>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

namespace vavi {

// What one write puts on the pasteboard. The copy and paste actions build it from a history
// copy with `make`; the pasteboard writes every form that is present.
struct VaviPayload {
    std::optional<QString> text;
    std::optional<QByteArray> rtf;
    std::optional<QByteArray> html;
    // Written as a URL, not as text.
    std::optional<QString> url;
    QList<QUrl> fileURLs;
    std::optional<VaviImagePayload> image;
    // Marks the content so that other clipboard tools do not keep it.
    bool concealed = false;

    // The type by which other clipboard tools recognise content they should not keep.
    static constexpr QLatin1StringView concealedType{"org.nspasteboard.ConcealedType"};

    // Whether the copy is written with every form it has, or as plain text only.
    enum class Form { asCopied, plainText };

    // The payload for a history copy. `imageData` is the copy's image bytes when the caller has
    // them; an image copy without them gives an empty payload. Plain text leaves an image copy
    // as it is. The payload is concealed when the copy is sensitive and the payload not empty.
    static VaviPayload make(const VaviItem &item, const std::optional<QByteArray> &imageData, Form form);

    // True when there is nothing to write; `concealed` plays no part.
    bool isEmpty() const;

    // What the pasteboard holds once this payload is written with `sourceID`: the types in the
    // order of the write (the own marker always, the concealed and source types when they apply)
    // and the forms a snapshot reads. The pasteboard reports its own writes this way, without
    // reading them back.
    PasteboardSnapshot written(const std::optional<QString> &sourceID) const;

    friend bool operator==(const VaviPayload &, const VaviPayload &) = default;
};

} // namespace vavi
