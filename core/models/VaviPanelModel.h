#pragma once

#include "core/analysis/search/Calendar.h"
#include "core/models/PasteStack.h"
#include "core/analysis/code/VaviCodeLanguage.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/texts/VaviPanelRow.h"
#include "core/analysis/search/VaviSearchSession.h"
#include "core/analysis/search/VaviTimeWord.h"
#include "core/capture/VaviPayload.h"
#include "core/models/VaviActionCategory.h"
#include "core/models/VaviPanelAction.h"
#include "core/models/VaviPanelActionList.h"
#include "core/models/VaviPanelEffect.h"
#include "core/models/VaviPanelKey.h"
#include "core/models/VaviPanelMode.h"
#include "core/models/VaviPanelRowList.h"
#include "core/capture/VaviSchedule.h"
#include "core/models/VaviStackSequence.h"
#include "core/capture/VaviTargetApp.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviKind.h"
#include "core/records/settings/VaviStackMode.h"
#include "kit/foundation/Date.h"
#include "kit/concurrency/SerialQueue.h"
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
// Every published property announces each set, also of an equal value, because the views
// and the panel window count on hearing every write. What a set goes on to do (search again,
// rebuild the action list, recompute the preview) happens only when the value changed.
class VaviPanelModel final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(vavi::VaviFilter filter READ filter WRITE setFilter NOTIFY filterChanged)
    Q_PROPERTY(std::optional<QString> appFilter READ appFilter WRITE setAppFilter NOTIFY appFilterChanged)
    Q_PROPERTY(std::optional<vavi::VaviTimeWord> timeWord READ timeWord WRITE setTimeWord NOTIFY timeWordChanged)
    Q_PROPERTY(QList<vavi::VaviItem> results READ results NOTIFY resultsChanged)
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
    using Now = std::function<kit::Date()>;

    // Whether a refresh keeps the selected copy (or action) while it is still listed, or
    // selects the first.
    enum class KeepSelection { no, yes };

    // The seconds the one-per-paste sequence waits for a paste to settle before it moves on.
    static constexpr double defaultSettleDelay = 0.35;

    // A time word found in a search text, and the text without it.
    struct TimeWordSplit {
        VaviTimeWord word;
        QString remainder;

        friend bool operator==(const TimeWordSplit &, const TimeWordSplit &) = default;
    };

    // Follows `engine` from now on and searches once, so the first copy is selected before the
    // panel is first shown. `calendar` decides where the days of the row groups start.
    VaviPanelModel(VaviEngine &engine, Now now, VaviSchedule schedule, Calendar calendar,
                   QObject *parent = nullptr);
    ~VaviPanelModel() override;

    // The panel is being shown, in front of `target` (none when nothing is in front).
    void opened(const std::optional<VaviTargetApp> &target);

    // Published state.
    const QString &query() const { return m_query; }
    // Reads a time-word phrase followed by a space out of the text into the token and searches.
    void setQuery(const QString &query);
    VaviFilter filter() const { return m_filter; }
    void setFilter(VaviFilter filter);
    const std::optional<QString> &appFilter() const { return m_appFilter; }
    void setAppFilter(const std::optional<QString> &appFilter);
    std::optional<VaviTimeWord> timeWord() const { return m_timeWord; }
    void setTimeWord(std::optional<VaviTimeWord> timeWord);
    const QList<VaviItem> &results() const { return m_results; }
    const QList<VaviPanelRow> &rows() const { return m_rows; }
    const std::optional<QUuid> &selectedID() const { return m_selectedID; }
    void setSelectedID(const std::optional<QUuid> &selectedID);
    const PasteStack &stack() const { return m_stack; }
    const std::optional<VaviStackSequence> &sequence() const { return m_sequence; }
    const std::optional<QString> &notice() const { return m_notice; }
    bool noticeFades() const { return m_noticeFades; }
    int noticeNumber() const { return m_noticeNumber; }
    Mode mode() const { return m_mode; }
    const QString &actionQuery() const { return m_actionQuery; }
    void setActionQuery(const QString &actionQuery);
    VaviActionCategory actionCategory() const { return m_actionCategory; }
    void setActionCategory(VaviActionCategory category);
    const QList<VaviPanelAction> &actions() const { return m_actions; }
    const std::optional<QString> &selectedActionID() const { return m_selectedActionID; }
    void setSelectedActionID(const std::optional<QString> &id);
    const std::optional<VaviItem> &actionItem() const { return m_actionItem; }
    const std::optional<QString> &actionPreview() const { return m_actionPreview; }

    QAbstractListModel *rowList() { return &m_rowList; }
    QAbstractListModel *actionList() { return &m_actionList; }

    // Other state.
    VaviEngine &engine() const { return m_engine; }
    const std::optional<VaviTargetApp> &target() const { return m_target; }
    void setTarget(const std::optional<VaviTargetApp> &target) { m_target = target; }
    const Now &now() const { return m_now; }
    void setNow(Now now) { m_now = std::move(now); }
    const VaviSchedule &schedule() const { return m_schedule; }
    void setSchedule(VaviSchedule schedule) { m_schedule = std::move(schedule); }
    double settleDelay() const { return m_settleDelay; }
    void setSettleDelay(double seconds) { m_settleDelay = seconds; }
    const Calendar &calendar() const { return m_calendar; }
    void setCalendar(const Calendar &calendar) { m_calendar = calendar; }
    // The whole catalogue for the action item, before the tab and the words narrow it.
    const QList<VaviPanelAction> &allActions() const { return m_allActions; }
    // The code language of each copy, with the fingerprint it was worked out for.
    struct CachedLanguage {
        QString fingerprint;
        std::optional<VaviCodeLanguage> language;
    };
    const kit::UuidMap<CachedLanguage> &languages() const { return m_languages; }

    // Notices (VaviPanelModel.cpp).
    // Whether a notice disappears by itself, 1.6 s after the panel shows it.
    enum class NoticeFade { stays, fades };
    // Shows a notice under a new number.
    void say(const QString &text, NoticeFade fade);
    // The fade of notice `number`: clears it only while it is still the current, fading one.
    void clearNotice(int number);

    // Search, rows and selection (VaviPanelModelSearch.cpp).
    // The time word's phrase, then the query, one space apart.
    QString effectiveQuery() const;
    // The search as the user sees it, token and field together: the time word's phrase and the
    // query, the non-empty ones joined by one space. Empty when nothing is searched.
    QString timeWordToken() const;
    // The first phrase, longest phrases first, that starts the text or follows a space and is
    // itself followed by a space; none when there is none, or when lower-casing the text
    // changes its number of characters.
    static std::optional<TimeWordSplit> splitTimeWord(const QString &text);
    // Searches again, rebuilds the rows and settles the selection.
    void refresh(KeepSelection keep);
    // The selected copy among the results.
    std::optional<VaviItem> selected() const;
    std::optional<qsizetype> selectedIndex() const;
    // Whether the engine holds any copy at all, whatever the search: an empty history and a
    // search that matches nothing look different.
    bool hasCopies() const;

    // The action list (VaviPanelModelActions.cpp).
    // Lists the actions of the selected copy; nothing without one.
    void openActions();
    // Rebuilds the action list of the action item and settles the selected action; leaves
    // actions mode when the engine no longer holds the item.
    void refreshActions(KeepSelection keep);
    // Leaves actions mode and empties its state; publishes nothing when already left.
    void closeActions();
    // The selected transform's or colour conversion's result for the action item.
    void refreshPreview();

    // Keys (VaviPanelModelKeys.cpp).
    // The one entry for keys: clears the notice, then answers the key in the current mode.
    Effect handle(const Key &key);
    // Moves the selection by -1 or +1 over the results, without wrapping; with nothing
    // selected either way selects the first.
    void moveSelection(int delta);
    // Deletes the copy everywhere and selects the copy that took its place.
    void deleteSelected(const VaviItem &item);
    // Open for a copy: its files revealed, its web or mail address opened, else nothing.
    static Effect openLink(const VaviItem &item);
    static bool canQuickLook(const VaviItem &item);
    // The neighbour of `current` in `values`, wrapping at both ends; `current` itself when the
    // list is empty or lacks it.
    template <typename Value, std::size_t count>
    static Value step(Value current, const std::array<Value, count> &values, int delta);
    // The notice shown after a copy was pinned.
    static QString pinnedNotice();

    // Actions mode (VaviPanelModelRun.cpp).
    Effect handleInActions(const Key &key);
    void moveActionSelection(int delta);
    std::optional<VaviPanelAction> selectedAction() const;
    // Whether a transform's result is kept as a new copy instead of pasted.
    enum class SaveAsCopy { no, yes };
    Effect runSelectedAction(SaveAsCopy save);
    // Runs one kind of action on the action item, looked up afresh, and leaves actions mode.
    Effect run(const VaviPanelAction::Kind &kind, SaveAsCopy save);
    // "1 action", "12 transforms".
    QString actionCountLabel() const;

    // Pasting and the stack (VaviPanelModelPaste.cpp). A copy whose picture must first be
    // read from disk answers later: the call then returns none and `lateEffect` follows.
    // `form` absent pastes as the setting "pastes plain by default" says.
    Effect paste(const VaviItem &item, std::optional<VaviPayload::Form> form);
    Effect copy(const VaviItem &item);
    Effect pasteText(const QString &text);
    Effect pasteStack();
    void toggleInStack(const QUuid &id);
    void addToStack(const QUuid &id);
    void removeFromStack(const QUuid &id);
    void moveInStack(const QUuid &id, qsizetype index);
    void clearStack();
    // The stacked copies that still exist, in stack order.
    QList<VaviItem> stackItems() const;
    // The engine's setting; a joining mode ends a running sequence.
    VaviStackMode stackMode() const;
    void setStackMode(VaviStackMode mode);

    // One copy per paste (VaviPanelModelSequence.cpp).
    Effect runSequence();
    void prepareNextInSequence();
    // The panel window saw the person press the paste chord.
    void personPasted();

    // View helpers (VaviPanelModelViews.cpp).
    // The code language of a code copy, guessed once per content; none for other copies.
    std::optional<VaviCodeLanguage> language(const VaviItem &item);
    // How many copies of each kind the current search finds with the kind filter set aside;
    // kinds without a match have no entry.
    QHash<VaviKind, qint64> matchesInAll() const;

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
    // Stores and announces the value; true when it differs from the one it replaced.
    template <typename Value>
    bool publish(Value &field, Value value, void (VaviPanelModel::*changed)());

    // Each returns the list it replaced, for `release`.
    QList<VaviItem> setResults(QList<VaviItem> results);
    QList<VaviPanelRow> setRows(QList<VaviPanelRow> rows);
    // Lets go of the results and rows a search replaced on the release thread when they are
    // many: freeing thousands of copies' shared texts would otherwise hold up the keystroke.
    // Called once the new ones are built, so the two threads do not touch the same texts.
    void release(QList<VaviItem> results, QList<VaviPanelRow> rows);
    void setStack(PasteStack stack);
    void setSequence(std::optional<VaviStackSequence> sequence);
    void setNotice(std::optional<QString> notice);
    void setNoticeFades(bool fades);
    void setNoticeNumber(int number);
    void setMode(Mode mode);
    void setActions(QList<VaviPanelAction> actions);
    void setActionItem(std::optional<VaviItem> item);
    void setActionPreview(std::optional<QString> preview);

    // Runs `work`, which answers exactly once through the function it is given. An answer that
    // comes during the call is returned; a later one is sent as `lateEffect`, and none is
    // returned meanwhile.
    Effect answerNowOrLater(const std::function<void(std::function<void(Effect)>)> &work);
    // What the panel does once a copy meant only for the clipboard was written, or was not.
    Effect copiedOnly(bool wrote);
    // What the panel does once a paste went out as `outcome`; `onPasted` when the chord was typed.
    Effect wentOut(PasteOutcome outcome, Effect onPasted);
    // Ends the one-per-paste sequence and empties the stack.
    void endSequence();
    // The sequence moved past copies that no longer exist, and the copy it hands out next;
    // none when no copy is left.
    struct NextCopy {
        VaviStackSequence record;
        VaviItem item;
    };
    std::optional<NextCopy> nextCopy() const;
    // Runs `prepareNextInSequence` after `seconds`, unless the model is gone by then.
    void prepareNextLater(double seconds);
    // Ends a running sequence, then changes the stack.
    void editStack(const std::function<void(PasteStack &)> &change);

    // The work queued for each change the engine announces.
    void followEngine();
    // Drops cached languages of copies the engine no longer holds.
    void forgetGoneLanguages();

    // Published, in this order.
    QString m_query;
    VaviFilter m_filter = VaviFilter::all;
    std::optional<QString> m_appFilter;
    std::optional<VaviTimeWord> m_timeWord;
    QList<VaviItem> m_results;
    QList<VaviPanelRow> m_rows;
    std::optional<QUuid> m_selectedID;
    PasteStack m_stack;
    std::optional<VaviStackSequence> m_sequence;
    std::optional<QString> m_notice;
    bool m_noticeFades = false;
    int m_noticeNumber = 0;
    Mode m_mode = Mode::browse;
    QString m_actionQuery;
    VaviActionCategory m_actionCategory = VaviActionCategory::all;
    QList<VaviPanelAction> m_actions;
    std::optional<QString> m_selectedActionID;
    std::optional<VaviItem> m_actionItem;
    std::optional<QString> m_actionPreview;

    // Not published.
    VaviEngine &m_engine;
    std::optional<VaviTargetApp> m_target;
    Now m_now;
    VaviSchedule m_schedule;
    double m_settleDelay = defaultSettleDelay;
    QList<VaviPanelAction> m_allActions;
    kit::UuidMap<CachedLanguage> m_languages;
    QMetaObject::Connection m_watch;
    Calendar m_calendar;
    // The engine's history as the searches of the last keystrokes saw it; let go whenever the
    // engine announces a change.
    VaviSearchSession m_search;

    VaviPanelRowList m_rowList;
    VaviPanelActionList m_actionList;
    // Last, so it is emptied and ended first, before anything its lists point into.
    kit::SerialQueue m_releases{QStringLiteral("panel releases")};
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

template <typename Value>
bool VaviPanelModel::publish(Value &field, Value value, void (VaviPanelModel::*changed)())
{
    const bool differs = !(field == value);
    field = std::move(value);
    Q_EMIT(this->*changed)();
    return differs;
}

} // namespace vavi
