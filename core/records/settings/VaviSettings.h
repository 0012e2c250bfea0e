#pragma once

#include "core/records/VaviKind.h"
#include "core/records/settings/VaviPanelSettings.h"
#include "core/records/VaviRetention.h"
#include "core/records/settings/VaviShortcut.h"
#include "core/records/settings/VaviWindowSettings.h"
#include "kit/foundation/Date.h"
#include "kit/json/Json.h"

#include <QStringList>

#include <array>
#include <optional>
#include <set>

namespace vavi {

// Every user setting of the clipboard application in one plain value. The engine owns the
// current value and stores it as one JSON object; reading that object is tolerant, so a
// damaged or older file costs at most the fields that cannot be read.
struct VaviSettings {
    // How long an unprotected copy is kept.
    VaviRetention retention = VaviRetention::month;
    // The most unprotected copies kept; never fewer than 10 once read back.
    qint64 maxItems = 1000;
    // The largest image capture keeps, in bytes.
    qint64 imageLimit = 24000000;
    // Bundle identifiers of applications whose copies are never saved, in the user's order.
    QStringList excludedApps = passwordManagers();
    bool skipPasswordManagers = true;
    bool detectSensitive = true;
    // Seconds after which a sensitive copy expires.
    double sensitiveLifetime = 600;
    bool hideFromScreenSharing = true;
    // Capture is paused while this instant lies in the future.
    std::optional<kit::Date> pausedUntil;
    VaviPanelSettings panel;
    // The global shortcut that opens the library window; none when the user turned it off.
    std::optional<VaviShortcut> libraryShortcut = VaviShortcut::libraryDefault;
    bool showsInDock = true;
    bool pastesPlainByDefault = false;
    bool closesAfterPasting = true;
    bool remembersFilter = false;
    // The older switch for short copies; `shortestCopyLength` folds it into the window's
    // `minimumLength`.
    bool ignoresShortCopies = false;
    std::set<VaviKind> keptKinds = allKinds();
    bool welcomeFinished = false;
    VaviWindowSettings window;

    // The password managers skipped by default, by bundle identifier.
    static const QStringList &passwordManagers();
    // The same password managers under the desktop-entry ids they install with on Linux
    // (native, Flatpak and Snap packages); skipped with them, never added to `excludedApps`.
    static const QStringList &passwordManagerDesktopIDs();
    static constexpr std::array<qint64, 7> maxItemsChoices{100, 250, 500, 1000, 2500, 5000, 10000};
    static constexpr std::array<qint64, 5> minimumLengthChoices{0, 2, 3, 5, 10};

    // True while `pausedUntil` lies strictly after the given instant.
    bool isPaused(kit::Date at) const;

    // The panel's shortcut as the settings window shows it: ⌃⌘V when none is set.
    VaviShortcut panelShortcut() const;
    void setPanelShortcut(const VaviShortcut &shortcut);

    // The shortest copy capture keeps, taking the older `ignoresShortCopies` switch into
    // account. Setting it retires that switch.
    qint64 shortestCopyLength() const;
    void setShortestCopyLength(qint64 length);

    friend bool operator==(const VaviSettings &, const VaviSettings &) = default;

    static constexpr kit::json::Reading reading = kit::json::Reading::tolerant;

    // Each key once, for writing and for the tolerant reading alike. One unknown kind makes the
    // whole `keptKinds` list unreadable, so a list written by a newer version keeps every kind
    // rather than silently switching some off.
    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &settings)
    {
        using namespace Qt::StringLiterals;
        f.required("retention"_L1, settings.retention);
        f.required("maxItems"_L1, settings.maxItems);
        f.required("imageLimit"_L1, settings.imageLimit);
        f.required("excludedApps"_L1, settings.excludedApps);
        f.required("skipPasswordManagers"_L1, settings.skipPasswordManagers);
        f.required("detectSensitive"_L1, settings.detectSensitive);
        f.required("sensitiveLifetime"_L1, settings.sensitiveLifetime);
        f.required("hideFromScreenSharing"_L1, settings.hideFromScreenSharing);
        f.optional("pausedUntil"_L1, settings.pausedUntil);
        f.required("panel"_L1, settings.panel);
        f.nullable("libraryShortcut"_L1, settings.libraryShortcut);
        f.required("showsInDock"_L1, settings.showsInDock);
        f.required("pastesPlainByDefault"_L1, settings.pastesPlainByDefault);
        f.required("closesAfterPasting"_L1, settings.closesAfterPasting);
        f.required("remembersFilter"_L1, settings.remembersFilter);
        f.required("ignoresShortCopies"_L1, settings.ignoresShortCopies);
        f.required("keptKinds"_L1, settings.keptKinds);
        f.required("welcomeFinished"_L1, settings.welcomeFinished);
        f.required("window"_L1, settings.window);
    }
    // Fewer than 10 copies would make the history useless, so a smaller stored `maxItems` is
    // raised.
    static void normalise(VaviSettings &settings);

    // Absent `pausedUntil` and `window.pauseShortcut` are left out; a cleared
    // `libraryShortcut` or `panel.fallback` is written as null.
    QJsonObject toJson() const;
    // Never fails: every key that is missing, null or unreadable keeps its default and keys
    // that are not fields are dropped.
    static VaviSettings fromJson(const QJsonObject &object);
    // Fails only when the bytes are not JSON or their top level is not an object.
    static kit::json::Result<VaviSettings> decode(const QByteArray &bytes);
    QByteArray encode() const;

private:
    static std::set<VaviKind> allKinds();
};

} // namespace vavi
