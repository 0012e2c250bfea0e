#pragma once

#include "core/analysis/search/VaviSearchEntry.h"
#include "core/capture/VaviStoreFacade.h"
#include "core/capture/engine/FlushOutcome.h"
#include "core/capture/engine/OpenWait.h"
#include "core/records/VaviHistory.h"
#include "core/records/store/VaviSaveError.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/UuidHash.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kit {
class Clock;
class Scheduler;
}

namespace vavi {

class VaviPinsSource;
struct Calendar;
struct DetectedVavi;
struct VaviSettings;

// The engine's history: it opens the sealed history through the store's facade, retries while
// the key cannot be read, keeps copies, prunes, edits and forgets them, saves half a second
// after the first change, flushes on quit and deletes every stored byte. It lives on the UI
// thread; the store's work runs on the store's thread and answers here.
//
// It publishes whether the history is open and the problem the windows show, each change
// announced by `willChange` first. A change of the model is announced by `modelChanged`, which
// its owner answers by publishing the model.
class HistoryKeeper : public QObject {
    Q_OBJECT

public:
    // Runs a save later; the default runs it half a second later through the scheduler.
    using ScheduleSave = std::function<void(std::function<void()> save)>;

    // No store means nothing is read or written; no pins source means no copy is pinned.
    struct Seams {
        std::shared_ptr<VaviStore> store;
        std::shared_ptr<VaviPinsSource> pins;
        std::shared_ptr<kit::Clock> clock;
        // Required; must outlive the keeper.
        kit::Scheduler *scheduler = nullptr;
    };

    // The problem texts the windows show, exactly.
    static QString keychainProblem();
    static QString unreadableHistoryProblem();
    static QString saveProblem(const QString &description);

    // `settings` are read whenever the history is pruned; they must outlive the keeper.
    HistoryKeeper(Seams seams, const VaviSettings &settings, QObject *parent = nullptr);
    ~HistoryKeeper() override;

    VaviHistory &model() { return m_model; }
    const VaviHistory &model() const { return m_model; }
    // The store as the keeper reaches it; none without a store.
    VaviStoreFacade *store() const { return m_store.get(); }
    bool isOpen() const { return m_isOpen; }
    // Whether an attempt to open the history is waiting for the store's answer. The model is
    // not the history then: nothing is kept into it and nothing of it is saved.
    bool isOpening() const { return m_opening; }
    const std::optional<QString> &problem() const { return m_problem; }
    std::optional<kit::Date> nextOpenAttempt() const { return m_nextOpenAttempt; }
    bool savesInBackground() const { return m_savesInBackground; }
    void setSavesInBackground(bool on) { m_savesInBackground = on; }
    void setScheduleSave(ScheduleSave scheduleSave) { m_scheduleSave = std::move(scheduleSave); }
    // The search entries the store made with the history that was just loaded, handed over
    // once: folding ten thousand copies again on the UI thread would stall it.
    kit::UuidMap<VaviSearchEntry> takeLoadedEntries() { return std::exchange(m_loadedEntries, {}); }

    // Loads the history through the store; the answer arrives later on the UI thread. Never
    // starts a second attempt while one is running.
    void openHistory();
    // Whether the history is open; when it is closed, starts an attempt to open it, at most
    // every 30 s unless forced. An attempt answers later, so this answers false meanwhile.
    bool ensureOpen(OpenWait wait);
    // One save half a second after the first change.
    void requestSave();
    void save();
    // A background save failed; callable from any thread.
    void reportSaveFailure(const VaviSaveError &error);
    // How a save went: a failure becomes the problem, and a later good save withdraws it.
    void noteWritten(const VaviStoreFacade::Written &written);
    // Hands the changes not yet handed over to the store, then returns once every save handed to
    // it so far is written or has failed, or once `patience` has passed; at once when the history
    // is not open, as nothing of it is written. A quit with no change since the last save
    // writes nothing. Changes are not handed over while the store lacks the key: asking the
    // keyring for one is what may not answer.
    FlushOutcome flushSaves(std::chrono::milliseconds patience);
    // Removes the history folder and the key and starts an empty history.
    void deleteAll();

    // Merges a copy into the history, seals a new image, prunes, and asks for publishing and a
    // save.
    void keep(const DetectedVavi &clip);
    // A text made in the program, kept as a copy of its own: the copy at the top afterwards,
    // or none for a text of nothing but white space or while the history is not open.
    std::optional<VaviItem> addText(const QString &text, const std::optional<QString> &appID,
                                    const std::optional<QString> &appName);
    // Prunes the model by retention and item limit, deleting the image files of what went.
    void enforceLimits();
    // Another part changed the model: it is published, then saved.
    void changed();

    // Ids that name no copy change nothing. A title of only white space removes the custom title.
    void rename(const QUuid &id, const std::optional<QString> &title);
    // Replaces the text of a textual or link copy; image and file copies are never edited.
    void edit(const VaviItem &item, const QString &text);
    void revert(const QUuid &id);
    // Removes the copy everywhere: history, boards, shared pins and image files.
    void forget(const QUuid &id);
    // Removes the copies of a span of time; "today" starts at the midnight of `calendar`.
    void clear(VaviHistory::ClearRange range, VaviHistory::Pins pins, const Calendar &calendar);

Q_SIGNALS:
    // Sent before `isOpen` or `problem` changes.
    void willChange();
    void isOpenChanged();
    void problemChanged();
    // The model changed and is to be published.
    void modelChanged();
    // The model was just replaced by the history read from disk; its search entries wait in
    // `takeLoadedEntries`.
    void loaded();
    // An attempt to open has ended, whatever came of it; the model is published right after.
    void openEnded();
    // A copy waiting for permission to be read must not be taken any more.
    void pendingDropped();

private:
    kit::Date now() const;
    void setOpen(bool open);
    void setProblem(std::optional<QString> problem);
    // Clears the problem when it is still `text`, and only then.
    void withdrawProblem(const QString &text);
    void applyOpened(quint64 attempt, VaviStoreFacade::Opened opened);
    // Puts in the model the history read from disk, or an empty one, with nothing to write.
    void replaceModel(VaviHistory model);
    void closeUntilRetry(const QString &problem);
    void finishOpening();
    void sealImage(const VaviHistory::Added &added, const DetectedVavi &clip);

    std::unique_ptr<VaviStoreFacade> m_store;
    std::shared_ptr<VaviPinsSource> m_pins;
    std::shared_ptr<kit::Clock> m_clock;
    kit::Scheduler *m_scheduler;
    const VaviSettings &m_settings;

    VaviHistory m_model;
    bool m_isOpen = true;
    std::optional<QString> m_problem;
    // The problem the last failed save set, until a save works again.
    std::optional<QString> m_saveProblem;
    kit::UuidMap<VaviSearchEntry> m_loadedEntries;
    bool m_saveScheduled = false;
    // The model holds changes that no save handed to the store yet, or whose write failed.
    bool m_unsaved = false;
    ScheduleSave m_scheduleSave;
    std::optional<kit::Date> m_nextOpenAttempt;
    bool m_savesInBackground = false;
    bool m_opening = false;
    // Counts attempts to open, so an answer overtaken by an erase is dropped.
    quint64 m_openAttempt = 0;
};

} // namespace vavi
