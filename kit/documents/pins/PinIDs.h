#pragma once

#include <QString>
#include <QStringView>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace kit {

// How pins are told apart: which texts count as links, and the ids derived from content that
// every process must work out alike.
struct PinIDs {
    // The address when the whole text, trimmed, is one http or https link with a host.
    static std::optional<QUrl> linkURL(QStringView text);
    // A name-based UUID from the SHA-256 of the key's UTF-8 bytes.
    static QUuid stableID(const QString &key);
};

} // namespace kit
