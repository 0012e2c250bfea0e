#pragma once

#include "core/records/settings/VaviSettingsChoices.h"
#include "core/records/settings/VaviShortcut.h"

#include "kit/json/Json.h"

#include <QJsonObject>

#include <optional>

namespace vavi {

struct VaviItem;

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

    static constexpr kit::json::Reading reading = kit::json::Reading::tolerant;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &window)
    {
        using namespace Qt::StringLiterals;
        f.required("appearance"_L1, window.appearance);
        f.required("soundOnCopy"_L1, window.soundOnCopy);
        f.required("hapticOnCopy"_L1, window.hapticOnCopy);
        f.required("sort"_L1, window.sort);
        f.required("layout"_L1, window.layout);
        f.required("recognisesDetails"_L1, window.recognisesDetails);
        f.required("stripsTrackingOnCopy"_L1, window.stripsTrackingOnCopy);
        f.required("keepsImages"_L1, window.keepsImages);
        f.required("ignoresSpacesOnly"_L1, window.ignoresSpacesOnly);
        f.required("minimumLength"_L1, window.minimumLength);
        f.optional("pauseShortcut"_L1, window.pauseShortcut);
        f.required("clearKeepsPins"_L1, window.clearKeepsPins);
    }
    // A negative `minimumLength` read from a file counts as 0.
    static void normalise(VaviWindowSettings &window);

    // True when a textual copy is only white space (with `ignoresSpacesOnly`) or has fewer
    // characters than `minimumLength` once trimmed; links, images and files never are.
    bool isTooShort(const VaviItem &item) const;

    // An absent `pauseShortcut` is left out.
    QJsonObject toJson() const;
    // Tolerant: every key that is missing, null or unreadable keeps its default; a negative
    // `minimumLength` reads as 0.
    static VaviWindowSettings fromJson(const QJsonObject &object);
};

} // namespace vavi
