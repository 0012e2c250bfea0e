#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/models/panel/VaviPanelEffect.h"
#include "core/models/panel/VaviPanelKey.h"
#include "core/models/panel/VaviPanelMode.h"
#include "core/models/panel/AnswerNowOrLater.h"
#include "core/models/panel/CopyOpening.h"
#include "core/models/panel/PanelKeepSelection.h"
#include "core/models/panel/PanelNoticeFade.h"
#include "core/models/panel/SaveAsCopy.h"
#include "core/capture/VaviPayload.h"
#include "core/capture/VaviTargetApp.h"
#include "core/records/VaviItem.h"
#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/Date.h"
#include "kit/foundation/UuidHash.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace vavi {

class PanelActionListState;
class PanelPasteStack;
class PanelSearchSession;
class VaviEngine;

// The state machine behind the floating panel: the search and its time-word token, the kind
// and application filters, the matching copies and their rows, the selection, the paste stack
// and the one-per-paste sequence, the transient notice and the action list of one copy. It
// knows no window: the panel binds to the state and feeds it keys and actions. Main thread
// only; the engine must outlive it.
//
// It is a face over three parts a caller holds on their own: the search session (`search()`:
// the query, the filters, the results, their rows and the selection), the paste stack with its
// sequence (`pasteStack()`) and the action list of one copy (`actions()`). Each part publishes
// its own state and announces its own changes. The face keeps what joins them: opening, the
// keys, the pastes and copies the parts hand back to it, the notice and the target.
//
// Every published property announces each set, also of an equal value, because the views
// and the panel window count on hearing every write. What a set goes on to do (search again,
// rebuild the action list, recompute the preview) happens only when the value changed.
class VaviPanelModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<QString> notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool noticeFades READ noticeFades NOTIFY noticeFadesChanged)
    Q_PROPERTY(int noticeNumber READ noticeNumber NOTIFY noticeNumberChanged)

public:
    using Mode = VaviPanelMode;
    using Key = VaviPanelKey;
    using Effect = VaviPanelEffect;
    // The clock of the row groups and relative times.
    using Now = std::function<kit::Date()>;

    // Whether a refresh keeps the selected copy (or action) while it is still listed, or
    // selects the first.
    using KeepSelection = PanelKeepSelection;

    // Whether a transform's result is kept as a new copy instead of pasted.
    using SaveAsCopy = PanelSaveAsCopy;

    // Follows `engine` from now on and searches once, so the first copy is selected before the
    // panel is first shown. `calendar` decides where the days of the row groups start.
    VaviPanelModel(VaviEngine &engine, Now now, kit::Scheduler *scheduler, Calendar calendar,
                   QObject *parent = nullptr);
    ~VaviPanelModel() override;

    // The parts.
    PanelSearchSession &search() { return *m_search; }
    const PanelSearchSession &search() const { return *m_search; }
    PanelPasteStack &pasteStack() { return *m_pasteStack; }
    const PanelPasteStack &pasteStack() const { return *m_pasteStack; }
    PanelActionListState &actions() { return *m_actionState; }
    const PanelActionListState &actions() const { return *m_actionState; }

    // The panel is being shown, in front of `target` (none when nothing is in front).
    void opened(const std::optional<VaviTargetApp> &target);

    // Published state.
    const std::optional<QString> &notice() const { return m_notice; }
    bool noticeFades() const { return m_noticeFades; }
    int noticeNumber() const { return m_noticeNumber; }

    // Other state.
    VaviEngine &engine() const { return m_engine; }
    const std::optional<VaviTargetApp> &target() const { return m_target; }
    void setTarget(const std::optional<VaviTargetApp> &target) { m_target = target; }
    // The code language of each copy, with the fingerprint it was worked out for.
    struct CachedLanguage {
        QString fingerprint;
        std::optional<VaviCodeLanguage> language;
    };
    const kit::UuidMap<CachedLanguage> &languages() const { return m_languages; }

    // Notices (VaviPanelModel.cpp).
    // Whether a notice disappears by itself, 1.6 s after the panel shows it.
    using NoticeFade = PanelNoticeFade;
    // Shows a notice under a new number.
    void say(const QString &text, NoticeFade fade);
    // The fade of notice `number`: clears it only while it is still the current, fading one.
    void clearNotice(int number);

    // Whether the engine holds any copy at all, whatever the search: an empty history and a
    // search that matches nothing look different.
    bool hasCopies() const;
    // Lists the actions of the selected copy; nothing without one.
    void openActions();

    // Keys (VaviPanelModelKeys.cpp).
    // The one entry for keys: clears the notice, then answers the key in the current mode.
    Effect handle(const Key &key);
    // The keys of actions mode.
    Effect handleInActions(const Key &key);
    // Deletes the copy everywhere and selects the copy that took its place.
    void deleteSelected(const VaviItem &item);
    // Open for a copy: its files revealed, its web or mail address opened, else nothing.
    static Effect openLink(const VaviItem &item) { return openCopyLink(item); }
    static bool canQuickLook(const VaviItem &item) { return canQuickLookCopy(item); }
    // The neighbour of `current` in `values`, wrapping at both ends; `current` itself when the
    // list is empty or lacks it.
    template <typename Value, std::size_t count>
    static Value step(Value current, const std::array<Value, count> &values, int delta);
    // The notice shown after a copy was pinned.
    static QString pinnedNotice();

    // Pasting (VaviPanelModelPaste.cpp). A copy whose picture must first be read from disk
    // answers later: the call then returns none and `lateEffect` follows.
    // `form` absent pastes as the setting "pastes plain by default" says.
    Effect paste(const VaviItem &item, std::optional<VaviPayload::Form> form);
    Effect copy(const VaviItem &item);
    Effect pasteText(const QString &text);

    // View helpers (VaviPanelModelViews.cpp).
    // The code language of a code copy, guessed once per content; none for other copies.
    std::optional<VaviCodeLanguage> language(const VaviItem &item);

Q_SIGNALS:
    void noticeChanged();
    void noticeFadesChanged();
    void noticeNumberChanged();
    // The effect of a paste or copy whose answer came after the call returned, the paste
    // stack's included.
    void lateEffect(const vavi::VaviPanelEffect &effect);

private:
    void setNotice(std::optional<QString> notice);
    void setNoticeFades(bool fades);
    void setNoticeNumber(int number);

    // Runs `work` through `answerNowOrLater`, a late answer sent as `lateEffect`.
    Effect answerNowOrLater(const std::function<void(PanelAnswer)> &work);
    // What the panel does once a copy meant only for the clipboard was written, or was not.
    Effect copiedOnly(bool wrote);
    // What the panel does once a paste went out as `outcome`; `onPasted` when the chord was typed.
    Effect wentOut(PasteOutcome outcome, Effect onPasted);
    // Pins or unpins a copy and says which.
    void togglePin(const VaviItem &item);

    // The work queued for each change the engine announces.
    void followEngine();
    // Drops cached languages of copies the engine no longer holds.
    void forgetGoneLanguages();

    // Published, in this order; the other published state lives in the parts.
    std::optional<QString> m_notice;
    bool m_noticeFades = false;
    int m_noticeNumber = 0;

    // Not published.
    VaviEngine &m_engine;
    std::optional<VaviTargetApp> m_target;
    // Until the first `opened`, the lists are the ones made with the model, which no view has
    // moved.
    bool m_openedBefore = false;
    kit::UuidMap<CachedLanguage> m_languages;
    QMetaObject::Connection m_watch;

    // The parts, each reporting through its signals and the callbacks it was given.
    std::unique_ptr<PanelPasteStack> m_pasteStack;
    std::unique_ptr<PanelActionListState> m_actionState;
    // Last, so its release thread is ended first.
    std::unique_ptr<PanelSearchSession> m_search;
};

template <typename Value, std::size_t count>
Value VaviPanelModel::step(Value current, const std::array<Value, count> &values, int delta)
{
    const auto found = std::find(values.cbegin(), values.cend(), current);
    if (found == values.cend())
        return current;
    const auto size = static_cast<qsizetype>(count);
    const qsizetype at = ((found - values.cbegin() + delta) % size + size) % size;
    return values[static_cast<std::size_t>(at)];
}

} // namespace vavi
