#pragma once

#include "core/analysis/search/VaviSearchEntry.h"
#include "core/capture/VaviPasteboardAccess.h"
#include "core/capture/VaviPrivacy.h"
#include "core/capture/VaviSourceApp.h"
#include "core/capture/VaviTargetApp.h"
#include "core/capture/engine/EngineTimes.h"
#include "core/capture/engine/FlushOutcome.h"
#include "core/records/Pinboard.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviLibrary.h"
#include "core/records/settings/VaviSettings.h"
#include "kit/documents/pins/PinRecord.h"
#include "kit/foundation/UuidHash.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kit {
class Clock;
class Scheduler;
class Worker;
} // namespace kit

namespace vavi {

class CaptureLoop;
class HistoryEdits;
class HistoryKeeper;
class PasteService;
class PinsAndBoards;
class VaviPaster;
class VaviPasteboard;
class VaviPinsSource;
class VaviSettingsStore;
class VaviStore;
class VaviStoreFacade;
enum class VaviFilter;
struct Calendar;
struct VaviHistory;

// The clipboard engine: it holds the history, publishes what the windows show, polls the
// pasteboard, captures and merges copies, and keeps the sealed history saved. It lives on the
// UI thread and every call is made there; it reaches the platform only through the seams it is
// built with, and the sealed store only through a facade that never makes the UI thread wait.
//
// It is a face over four parts (core/capture/engine/): the capture loop, the history keeper,
// the pins and boards, and the paste service. The face keeps what coordinates them: it is built
// with the seams, opens and flushes the history, keeps the settings, and publishes the model
// with the pins. A caller holds the part it uses: `capture()` to pause, hold and tick the poll,
// `edits()` to change and forget copies, `boards()` for pins and pinboards, `pasting()` to give
// copies back and read their pictures. Whatever a part changes, the engine publishes; the parts
// tell it through their signals and the few calls they are given, and never reach it.
//
// Published values change only when they differ: observers first hear `willChange`, then the
// value changes, then its own change signal follows.
class VaviEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(vavi::VaviItems history READ history NOTIFY historyChanged)
    Q_PROPERTY(QList<vavi::VaviItem> pins READ pins NOTIFY pinsChanged)
    Q_PROPERTY(QList<vavi::Pinboard> pinboards READ pinboards NOTIFY pinboardsChanged)
    Q_PROPERTY(vavi::VaviPasteboardAccess access READ access NOTIFY accessChanged)
    Q_PROPERTY(bool pending READ pending NOTIFY pendingChanged)
    Q_PROPERTY(std::optional<vavi::VaviPrivacy::SkipReason> lastSkip READ lastSkip NOTIFY lastSkipChanged)
    Q_PROPERTY(std::optional<QString> problem READ problem NOTIFY problemChanged)
    Q_PROPERTY(bool isHistoryOpen READ isHistoryOpen NOTIFY isHistoryOpenChanged)
    Q_PROPERTY(vavi::VaviSettings settings READ settings WRITE setSettings NOTIFY settingsChanged)

public:
    // The application in front, read when a copy is seen; none when nothing is in front.
    using FrontApp = std::function<std::optional<VaviTargetApp>()>;
    // The display name of an installed application, by its identifier.
    using AppName = std::function<std::optional<QString>(const QString &appID)>;
    // Runs a save later; the default runs it half a second later on the UI thread.
    using ScheduleSave = std::function<void(std::function<void()> save)>;

    // Everything the engine is built with. The pasteboard, clock and scheduler are required;
    // no store means nothing is read or written, no pins source means no pins, no settings
    // store means the settings are the defaults and are never written.
    struct Seams {
        std::shared_ptr<VaviPasteboard> pasteboard;
        std::shared_ptr<VaviPaster> paster;
        std::shared_ptr<VaviStore> store;
        std::shared_ptr<VaviPinsSource> pinsBridge;
        std::shared_ptr<VaviSettingsStore> settingsStore;
        FrontApp frontApp;
        AppName appName;
        std::shared_ptr<kit::Clock> clock;
        // Required; must outlive the engine.
        kit::Scheduler *scheduler = nullptr;
    };

    // The seconds between automatic attempts to open a history whose key cannot be read.
    static constexpr double openRetryInterval = EngineTimes::openRetryInterval;
    // The seconds from the first change to the save that writes it.
    static constexpr double saveDelay = EngineTimes::saveDelay;
    // How many entries of copies that are no longer listed the search entries may hold before
    // they are swept out.
    static constexpr std::size_t staleEntryAllowance = 256;
    // How long an attempt to open may run before the windows are told the key cannot be read
    // yet; the attempt itself goes on, and a late success still opens the history.
    static constexpr double openPatience = EngineTimes::openPatience;

    // The problem texts the windows show, exactly.
    static QString keychainProblem();
    static QString unreadableHistoryProblem();
    static QString saveProblem(const QString &description);

    explicit VaviEngine(Seams seams, QObject *parent = nullptr);
    // Releases everything; neither saves nor flushes (the application flushes on quit).
    ~VaviEngine() override;

    // Published state.
    const VaviItems &history() const { return m_history; }
    const QList<VaviItem> &pins() const { return m_pins; }
    const QList<Pinboard> &pinboards() const { return m_pinboards; }
    VaviPasteboardAccess access() const;
    bool pending() const;
    const std::optional<VaviPrivacy::SkipReason> &lastSkip() const;
    const std::optional<QString> &problem() const;
    bool isHistoryOpen() const;
    // Whether an attempt to open the history is waiting for the store's answer.
    bool isOpening() const;
    const VaviSettings &settings() const { return m_settings; }
    // Replaces the settings; an equal value changes nothing. A different one is published,
    // then `settingsDidChange` runs with the old value.
    void setSettings(const VaviSettings &settings);
    // Changes some fields of the settings, as `setSettings` with the changed copy.
    void updateSettings(const std::function<void(VaviSettings &)> &change);

    // The parts a caller holds for what it does; each lives as long as the engine.
    CaptureLoop &capture();
    const CaptureLoop &capture() const;
    HistoryEdits &edits();
    PinsAndBoards &boards();
    const PinsAndBoards &boards() const;
    PasteService &pasting();

    // Other state.
    VaviPasteboard &pasteboard() const { return *m_pasteboard; }
    VaviPaster *paster() const { return m_paster.get(); }
    // The store as the engine reaches it; none without a store.
    VaviStoreFacade *storeFacade() const;
    const VaviHistory &model() const;
    // An entry for every listed copy; a few of copies no longer listed may linger.
    const kit::UuidMap<VaviSearchEntry> &searchEntries() const { return m_searchEntries; }
    std::optional<kit::Date> nextOpenAttempt() const;

    // The model pushed into the published state: pins first, then the history without pinned
    // copies, with search entries reused while a copy's signature stays the same.
    void publish();

    // Loads the history through the store; the answer arrives later on the UI thread. Never
    // starts a second attempt while one is running.
    void openHistory();
    // Whether a save is handed to the store's coalescing writer rather than written at once.
    bool savesInBackground() const;
    void setSavesInBackground(bool on);
    void setScheduleSave(ScheduleSave scheduleSave);
    // Returns once every save handed to the store so far, and the last settings, are written or
    // have failed; the history's saves are waited for no longer than `patience`, and not at all
    // while the history is not open. For quitting: it is the one call that waits.
    FlushOutcome flushSaves(std::chrono::milliseconds patience = defaultFlushPatience());
    static std::chrono::milliseconds defaultFlushPatience();

    // Answers that may come later. The answer comes on the UI thread, at once when nothing must
    // be read, else later; never when `context` is gone.
    template <typename Value>
    using Answer = std::function<void(Value)>;
    using Bytes = std::optional<QByteArray>;

    // The end of a pause until resumed: the first instant of the year 4001.
    static constexpr kit::Date distantFuture = EngineTimes::distantFuture;

    // Queries (VaviEngineQueries.cpp); none changes anything.
    // The published pins, then the published history.
    QList<VaviItem> allItems() const;
    // The same, sharing the history's runs: only the first run, which takes the pins, is
    // copied. Searches that read every copy start from this.
    VaviItems sharedItems() const;
    // The history's current version of a copy, else the published pin with that id.
    std::optional<VaviItem> item(const QUuid &id) const;
    // The panel's and the library's search over every copy, or over one board's copies.
    QList<VaviItem> search(const QString &query, VaviFilter filter, const std::optional<QString> &app,
                           const std::optional<QUuid> &pinboard, const Calendar &calendar) const;
    // The applications copies came from, most copies first, then by name.
    QList<VaviSourceApp> sourceApps() const;
    // The bytes the history takes on disk, counted on the store's thread; 0 without a store.
    void storageUsed(QObject *context, Answer<qint64> answer) const;

Q_SIGNALS:
    // Sent before any published value changes.
    void willChange();
    void historyChanged();
    void pinsChanged();
    void pinboardsChanged();
    void accessChanged();
    void pendingChanged();
    void lastSkipChanged();
    void problemChanged();
    void isHistoryOpenChanged();
    void settingsChanged();

private:
    kit::Date now() const;
    // Runs after every change of the settings, with the settings before it.
    void settingsDidChange(const VaviSettings &old);
    // The parts, built with the calls they make into the rest of the engine.
    void makeParts(std::shared_ptr<VaviStore> store, FrontApp frontApp, AppName appName,
                   kit::Scheduler *scheduler);
    // Forwards a part's published changes as the engine's own.
    void forwardChanges();

    // Published.
    VaviItems m_history;
    QList<VaviItem> m_pins;
    QList<Pinboard> m_pinboards;
    VaviSettings m_settings;

    // Seams.
    std::shared_ptr<VaviPasteboard> m_pasteboard;
    std::shared_ptr<VaviPaster> m_paster;
    std::shared_ptr<VaviPinsSource> m_pinsBridge;
    std::shared_ptr<VaviSettingsStore> m_settingsStore;
    std::shared_ptr<kit::Clock> m_clock;

    // State.
    kit::UuidMap<VaviSearchEntry> m_searchEntries;
    // The history as last published: each of its copies had its entry checked then, and a copy
    // that still holds the same texts needs no second check. When the entries are replaced
    // wholesale, the copies they were made from.
    VaviItems m_indexedHistory;
    // What the last publish read, sharing the model's lists.
    struct Published {
        VaviItems items;
        QList<Pinboard> pinboards;
        QSet<QUuid> pinned;
        QList<kit::PinRecord> records;
    };
    std::optional<Published> m_published;

    // The parts. The keeper comes first, so it goes last: the others hold its model and store.
    std::unique_ptr<HistoryKeeper> m_keeper;
    std::unique_ptr<CaptureLoop> m_capture;
    std::unique_ptr<PinsAndBoards> m_pinsAndBoards;
    std::unique_ptr<PasteService> m_paste;
    std::unique_ptr<HistoryEdits> m_edits;

    // Last, so it is destroyed first: settings writes still running end while the engine is
    // whole.
    std::unique_ptr<kit::Worker> m_settingsQueue;
};

} // namespace vavi
