#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/models/PasteStack.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/texts/VaviPanelRow.h"
#include "core/analysis/search/VaviTimeWord.h"
#include "core/capture/VaviPayload.h"
#include "core/models/VaviActionCategory.h"
#include "core/models/panel/VaviPanelAction.h"
#include "core/models/panel/VaviPanelEffect.h"
#include "core/models/panel/VaviPanelKey.h"
#include "core/models/panel/VaviPanelMode.h"
#include "core/models/VaviStackSequence.h"
#include "core/models/panel/AnswerNowOrLater.h"
#include "core/models/panel/CopyOpening.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelKeepSelection.h"
#include "core/models/panel/PanelNoticeFade.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/capture/VaviTargetApp.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviKind.h"
#include "core/records/settings/VaviStackMode.h"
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
#include <optional>
#include <utility>

namespace vavi {

class VaviEngine;

// The state machine behind the floating panel: the search and its time-word token, the kind
// and application filters, the matching copies and their rows, the selection, the paste stack
// and the one-per-paste sequence, the transient notice and the action list of one copy. It
// knows no window: the panel binds to its properties and feeds it keys and actions. Main
// thread only; the engine must outlive it.
//
// It is a face over three parts, each of its own: the search session (the browse side), the
// paste stack with its sequence, and the action list state. The model keeps the notice, the
// target and the keys, hands each part what it needs through callbacks, and announces their
// changes as its own.
//
// Every published property announces each set, also of an equal value, because the views
// and the panel window count on hearing every write. What a set goes on to do (search again,
// rebuild the action list, recompute the preview) happens only when the value changed.
class VaviPanelModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(vavi::VaviFilter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(std::optional<QString> appFilter READ appFilter WRITE setAppFilter NOTIFY appFilterChanged)
    Q_PROPERTY(std::optional<vavi::VaviTimeWord> timeWord READ timeWord WRITE setTimeWord NOTIFY timeWordChanged)
    Q_PROPERTY(vavi::VaviResults results READ results NOTIFY resultsChanged)
    Q_PROPERTY(QList<vavi::VaviPanelRow> rows READ rows NOTIFY rowsChanged)
    Q_PROPERTY(std::optional<QUuid> selectedID READ selectedID WRITE setSelectedID NOTIFY selectedIDChanged)
    Q_PROPERTY(vavi::PasteStack stack READ stack NOTIFY stackChanged)
    Q_PROPERTY(std::optional<vavi::VaviStackSequence> sequence READ sequence NOTIFY sequenceChanged)
    Q_PROPERTY(std::optional<QString> notice READ notice NOTIFY noticeChanged)
    Q_PROPERTY(bool noticeFades READ noticeFades NOTIFY noticeFadesChanged)
    Q_PROPERTY(int noticeNumber READ noticeNumber NOTIFY noticeNumberChanged)
    Q_PROPERTY(vavi::VaviPanelMode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QString actionQuery READ actionQuery WRITE setActionQuery NOTIFY actionQueryChanged)
    Q_PROPERTY(vavi::VaviActionCategory actionCategory READ actionCategory WRITE setActionCategory NOTIFY
                   actionCategoryChanged)
    Q_PROPERTY(QList<vavi::VaviPanelAction> actions READ actions NOTIFY actionsChanged)
    Q_PROPERTY(std::optional<QString> selectedActionID READ selectedActionID WRITE setSelectedActionID NOTIFY
                   selectedActionIDChanged)
    Q_PROPERTY(std::optional<vavi::VaviItem> actionItem READ actionItem NOTIFY actionItemChanged)
    Q_PROPERTY(std::optional<QString> actionPreview READ actionPreview NOTIFY actionPreviewChanged)
    // The rows and the actions as list models, for the views' list views.
    Q_PROPERTY(QAbstractListModel *rowList READ rowList CONSTANT)
    Q_PROPERTY(QAbstractListModel *actionList READ actionList CONSTANT)

public:
    using Mode = VaviPanelMode;
    using Key = VaviPanelKey;
    using Effect = VaviPanelEffect;
    // The clock of the row groups and relative times.
    using Now = PanelSearchSession::Now;

    // Whether a refresh keeps the selected copy (or action) while it is still listed, or
    // selects the first.
    using KeepSelection = PanelKeepSelection;

    // The seconds the one-per-paste sequence waits for a paste to settle before it moves on.
    static constexpr double defaultSettleDelay = PanelPasteStack::defaultSettleDelay;

    // A time word found in a search text, and the text without it.
    using TimeWordSplit = PanelSearchSession::TimeWordSplit;

    // Follows `engine` from now on and searches once, so the first copy is selected before the
    // panel is first shown. `calendar` decides where the days of the row groups start.
    VaviPanelModel(VaviEngine &engine, Now now, kit::Scheduler *scheduler, Calendar calendar,
                   QObject *parent = nullptr);
    ~VaviPanelModel() override;

    // The panel is being shown, in front of `target` (none when nothing is in front).
    void opened(const std::optional<VaviTargetApp> &target);

    // Published state.
    const QString &query() const { return m_search.query(); }
    // Reads a time-word phrase followed by a space out of the text into the token and searches.
    void setQuery(const QString &query) { m_search.setQuery(query); }
    VaviFilter filter() const { return m_search.filter(); }
    void setFilter(VaviFilter filter) { m_search.setFilter(filter); }
    const std::optional<QString> &appFilter() const { return m_search.appFilter(); }
    void setAppFilter(const std::optional<QString> &appFilter) { m_search.setAppFilter(appFilter); }
    std::optional<VaviTimeWord> timeWord() const { return m_search.timeWord(); }
    void setTimeWord(std::optional<VaviTimeWord> timeWord) { m_search.setTimeWord(timeWord); }
    const VaviResults &results() const { return m_search.results(); }
    const QList<VaviPanelRow> &rows() const { return m_search.rows(); }
    const std::optional<QUuid> &selectedID() const { return m_search.selectedID(); }
    void setSelectedID(const std::optional<QUuid> &selectedID) { m_search.setSelectedID(selectedID); }
    const PasteStack &stack() const { return m_pasteStack.stack(); }
    const std::optional<VaviStackSequence> &sequence() const { return m_pasteStack.sequence(); }
    const std::optional<QString> &notice() const { return m_notice; }
    bool noticeFades() const { return m_noticeFades; }
    int noticeNumber() const { return m_noticeNumber; }
    Mode mode() const { return m_actionState.mode(); }
    const QString &actionQuery() const { return m_actionState.actionQuery(); }
    void setActionQuery(const QString &actionQuery) { m_actionState.setActionQuery(actionQuery); }
    VaviActionCategory actionCategory() const { return m_actionState.actionCategory(); }
    void setActionCategory(VaviActionCategory category) { m_actionState.setActionCategory(category); }
    const QList<VaviPanelAction> &actions() const { return m_actionState.actions(); }
    const std::optional<QString> &selectedActionID() const { return m_actionState.selectedActionID(); }
    void setSelectedActionID(const std::optional<QString> &id) { m_actionState.setSelectedActionID(id); }
    const std::optional<VaviItem> &actionItem() const { return m_actionState.actionItem(); }
    const std::optional<QString> &actionPreview() const { return m_actionState.actionPreview(); }

    QAbstractListModel *rowList() { return m_search.rowList(); }
    QAbstractListModel *actionList() { return m_actionState.actionList(); }

    // Other state.
    VaviEngine &engine() const { return m_engine; }
    const std::optional<VaviTargetApp> &target() const { return m_target; }
    void setTarget(const std::optional<VaviTargetApp> &target) { m_target = target; }
    const Now &now() const { return m_search.now(); }
    void setNow(Now now) { m_search.setNow(std::move(now)); }
    // May be null: then nothing is done later.
    kit::Scheduler *scheduler() const { return m_pasteStack.scheduler(); }
    double settleDelay() const { return m_pasteStack.settleDelay(); }
    void setSettleDelay(double seconds) { m_pasteStack.setSettleDelay(seconds); }
    const Calendar &calendar() const { return m_search.calendar(); }
    void setCalendar(const Calendar &calendar) { m_search.setCalendar(calendar); }
    // The whole catalogue for the action item, before the tab and the words narrow it.
    const QList<VaviPanelAction> &allActions() const { return m_actionState.allActions(); }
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

    // Search, rows and selection: the search session's.
    // The time word's phrase, then the query, one space apart.
    QString effectiveQuery() const { return m_search.timeWordToken(); }
    // The search as the user sees it, token and field together: the time word's phrase and the
    // query, the non-empty ones joined by one space. Empty when nothing is searched.
    QString timeWordToken() const { return m_search.timeWordToken(); }
    // The first phrase, longest phrases first, that starts the text or follows a space and is
    // itself followed by a space; none when there is none, or when lower-casing the text
    // changes its number of characters.
    static std::optional<TimeWordSplit> splitTimeWord(const QString &text)
    {
        return PanelSearchSession::splitTimeWord(text);
    }
    // Searches again, rebuilds the rows and settles the selection.
    void refresh(KeepSelection keep) { m_search.refresh(keep); }
    // The selected copy among the results.
    std::optional<VaviItem> selected() const { return m_search.selected(); }
    std::optional<qsizetype> selectedIndex() const { return m_search.selectedIndex(); }
    // Whether the engine holds any copy at all, whatever the search: an empty history and a
    // search that matches nothing look different.
    bool hasCopies() const;

    // The action list: the action list state's.
    // Lists the actions of the selected copy; nothing without one.
    void openActions() { m_actionState.open(selected()); }
    // Rebuilds the action list of the action item and settles the selected action; leaves
    // actions mode when the engine no longer holds the item.
    void refreshActions(KeepSelection keep) { m_actionState.refresh(keep); }
    // Leaves actions mode and empties its state; publishes nothing when already left.
    void closeActions() { m_actionState.close(); }
    // The selected transform's or colour conversion's result for the action item.
    void refreshPreview() { m_actionState.refreshPreview(); }

    // Keys (VaviPanelModelKeys.cpp).
    // The one entry for keys: clears the notice, then answers the key in the current mode.
    Effect handle(const Key &key);
    // Moves the selection by -1 or +1 over the results, without wrapping; with nothing
    // selected either way selects the first.
    void moveSelection(int delta) { m_search.moveSelection(delta); }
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

    // Actions mode (VaviPanelModelKeys.cpp for its keys, else the action list state's).
    Effect handleInActions(const Key &key);
    void moveActionSelection(int delta) { m_actionState.moveSelection(delta); }
    std::optional<VaviPanelAction> selectedAction() const { return m_actionState.selectedAction(); }
    // Whether a transform's result is kept as a new copy instead of pasted.
    using SaveAsCopy = PanelActionListState::SaveAsCopy;
    Effect runSelectedAction(SaveAsCopy save) { return m_actionState.runSelected(save); }
    // Runs one kind of action on the action item, looked up afresh, and leaves actions mode.
    Effect run(const VaviPanelAction::Kind &kind, SaveAsCopy save) { return m_actionState.run(kind, save); }
    // "1 action", "12 transforms".
    QString actionCountLabel() const { return m_actionState.countLabel(); }

    // Pasting (VaviPanelModelPaste.cpp). A copy whose picture must first be read from disk
    // answers later: the call then returns none and `lateEffect` follows.
    // `form` absent pastes as the setting "pastes plain by default" says.
    Effect paste(const VaviItem &item, std::optional<VaviPayload::Form> form);
    Effect copy(const VaviItem &item);
    Effect pasteText(const QString &text);

    // The stack and one copy per paste: the paste stack's.
    Effect pasteStack() { return m_pasteStack.paste(); }
    void toggleInStack(const QUuid &id) { m_pasteStack.toggle(id); }
    void addToStack(const QUuid &id) { m_pasteStack.add(id); }
    void removeFromStack(const QUuid &id) { m_pasteStack.remove(id); }
    void moveInStack(const QUuid &id, qsizetype index) { m_pasteStack.move(id, index); }
    void clearStack() { m_pasteStack.clear(); }
    // The stacked copies that still exist, in stack order.
    QList<VaviItem> stackItems() const { return m_pasteStack.items(); }
    // The engine's setting; a joining mode ends a running sequence.
    VaviStackMode stackMode() const { return m_pasteStack.mode(); }
    void setStackMode(VaviStackMode mode) { m_pasteStack.setMode(mode); }
    Effect runSequence() { return m_pasteStack.runSequence(); }
    void prepareNextInSequence() { m_pasteStack.prepareNext(); }
    // The panel window saw the person press the paste chord.
    void personPasted() { m_pasteStack.personPasted(); }

    // View helpers (VaviPanelModelViews.cpp).
    // The code language of a code copy, guessed once per content; none for other copies.
    std::optional<VaviCodeLanguage> language(const VaviItem &item);
    // How many copies of each kind the current search finds with the kind filter set aside;
    // kinds without a match have no entry.
    QHash<VaviKind, qint64> matchesInAll() const { return m_search.matchesInAll(); }

Q_SIGNALS:
    void queryChanged();
    void filterChanged();
    void appFilterChanged();
    void timeWordChanged();
    void resultsChanged();
    void rowsChanged();
    void selectedIDChanged();
    void stackChanged();
    void sequenceChanged();
    void noticeChanged();
    void noticeFadesChanged();
    void noticeNumberChanged();
    void modeChanged();
    void actionQueryChanged();
    void actionCategoryChanged();
    void actionsChanged();
    void selectedActionIDChanged();
    void actionItemChanged();
    void actionPreviewChanged();
    // The effect of a paste or copy whose answer came after the call returned.
    void lateEffect(const vavi::VaviPanelEffect &effect);
    // The stack mode setting was written.
    void stackModeChanged();

private:
    // Announces the parts' changes as the model's own.
    void forwardChanges();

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
    PanelPasteStack m_pasteStack;
    PanelActionListState m_actionState;
    // Last, so its release thread is ended first.
    PanelSearchSession m_search;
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
