#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace vavi {

// One read of the pasteboard: everything detection and the skip rules may look at. Type names
// are the type identifiers ("public.utf8-plain-text"), whatever the clipboard service calls them.
struct PasteboardSnapshot {
    struct Image {
        QString type; // one of `VaviDetector::imageTypes`
        QByteArray data;
        friend bool operator==(const Image &, const Image &) = default;
    };

    // The types present, in the pasteboard's order.
    QStringList types;
    // The plain text.
    std::optional<QString> string;
    std::optional<QByteArray> rtf;
    std::optional<QByteArray> html;
    // The copied files.
    QList<QUrl> fileURLs;
    // A URL put on the pasteboard as a URL, and the title its source gave it.
    std::optional<QString> url;
    std::optional<QString> urlTitle;
    std::optional<Image> image;
    // The identifier of the application that made the copy, when it named itself.
    std::optional<QString> sourceID;

    friend bool operator==(const PasteboardSnapshot &, const PasteboardSnapshot &) = default;
};

} // namespace vavi
