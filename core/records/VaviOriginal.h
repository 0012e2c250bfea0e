#pragma once

#include "core/records/VaviKind.h"
#include "kit/foundation/Json.h"

#include <optional>

// An entry's content as it was before its text was first edited in place.
struct VaviOriginal {
    VaviKind kind = VaviKind::text;
    std::optional<QString> text;
    std::optional<QByteArray> rtf;
    std::optional<QByteArray> html;

    friend bool operator==(const VaviOriginal &, const VaviOriginal &) = default;

    QJsonObject toJson() const;
    static kit::json::Result<VaviOriginal> fromJson(const QJsonObject &object);
};
