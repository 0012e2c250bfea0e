#pragma once

#include "core/records/VaviKind.h"
#include "core/records/VaviPanelSettings.h"
#include "core/records/VaviRetention.h"
#include "core/records/VaviShortcut.h"
#include "core/records/VaviWindowSettings.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/Json.h"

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
