#pragma once

#include "core/records/settings/VaviPanelTrigger.h"
#include "core/records/settings/VaviSettingsChoices.h"
#include "core/records/settings/VaviShortcut.h"
#include "core/records/settings/VaviStackMode.h"

#include "kit/json/Json.h"

#include <QJsonObject>

#include <optional>

namespace vavi {

// The panel's settings.
struct VaviPanelSettings {
    VaviPanelTrigger trigger = VaviPanelTrigger::doubleCommand;
    // The global shortcut that opens the panel; it works before Accessibility is allowed.
    std::optional<VaviShortcut> fallback = VaviShortcut::panelDefault;
    VaviPanelSize size = VaviPanelSize::regular;
    VaviPanelPosition position = VaviPanelPosition::centre;
    bool showsPreview = true;
    bool showsAppIcons = true;
    // Return only places the chosen copy on the clipboard instead of pasting it.
    bool returnCopiesOnly = false;
    VaviStackMode stackMode = VaviStackMode::onePerPaste;

    friend bool operator==(const VaviPanelSettings &, const VaviPanelSettings &) = default;

    static constexpr kit::json::Reading reading = kit::json::Reading::tolerant;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &panel)
    {
        using namespace Qt::StringLiterals;
        f.required("trigger"_L1, panel.trigger);
        f.nullable("fallback"_L1, panel.fallback);
        f.required("size"_L1, panel.size);
        f.required("position"_L1, panel.position);
        f.required("showsPreview"_L1, panel.showsPreview);
        f.required("showsAppIcons"_L1, panel.showsAppIcons);
        f.required("returnCopiesOnly"_L1, panel.returnCopiesOnly);
        f.required("stackMode"_L1, panel.stackMode);
    }

    // A cleared `fallback` is written as null, so that it stays cleared.
    QJsonObject toJson() const;
    // Tolerant: every key that is missing, null or unreadable keeps its default.
    static VaviPanelSettings fromJson(const QJsonObject &object);
};

} // namespace vavi
