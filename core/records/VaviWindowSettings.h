#pragma once

#include "core/records/VaviSettingsChoices.h"
#include "core/records/VaviShortcut.h"

#include <QJsonObject>

#include <optional>

namespace vavi {

// Settings of the library window and of capture.
struct VaviWindowSettings {
    VaviAppearance appearance = VaviAppearance::system;
    bool soundOnCopy = false;
    bool hapticOnCopy = false;
    VaviLibrarySort sort = VaviLibrarySort::newest;
    VaviLibraryLayout layout = VaviLibraryLayout::list;
    // Capture recognises e-mail addresses, phone numbers, numbers and codes.
    bool recognisesDetails = true;
    bool stripsTrackingOnCopy = false;
    VaviImageKeeping keepsImages = VaviImageKeeping::originals;
    // Textual copies of nothing but white space and line breaks are skipped.
    bool ignoresSpacesOnly = true;
    // Textual copies whose trimmed text is shorter are skipped; 0 keeps every length.
    qint64 minimumLength = 0;
    std::optional<VaviShortcut> pauseShortcut;
    bool clearKeepsPins = true;

    friend bool operator==(const VaviWindowSettings &, const VaviWindowSettings &) = default;

    // An absent `pauseShortcut` is left out.
    QJsonObject toJson() const;
    // Tolerant: every key that is missing, null or unreadable keeps its default; a negative
    // `minimumLength` reads as 0.
    static VaviWindowSettings fromJson(const QJsonObject &object);
};

} // namespace vavi
