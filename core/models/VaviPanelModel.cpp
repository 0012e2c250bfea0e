// The panel model's state: construction, following the engine, opening, the setters and
// their change rules, and the notice.
#include "core/models/VaviPanelModel.h"

#include "core/capture/VaviEngine.h"

#include <limits>

namespace vavi {

VaviPanelModel::VaviPanelModel(VaviEngine &engine, Now now, VaviSchedule schedule, Calendar calendar,
                               QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_now(std::move(now))
    , m_schedule(std::move(schedule))
    , m_calendar(std::move(calendar))
{
    // The engine announces a change before it stores it, so the model reads the engine only in
    // work queued behind the announcement. Each announcement queues its own refresh; the model
    // as context drops what is still queued when it goes. What the searches kept of the history
    // is let go at once, before anything can search the changed history.
    m_watch = connect(&m_engine, &VaviEngine::willChange, this, [this] {
        m_search.forget();
        QMetaObject::invokeMethod(this, &VaviPanelModel::followEngine, Qt::QueuedConnection);
    });
    refresh(KeepSelection::no);
}

VaviPanelModel::~VaviPanelModel()
{
    disconnect(m_watch);
}

void VaviPanelModel::followEngine()
{
    // A search made while the announcement was still being delivered saw the history before
    // the change.
    m_search.forget();
    forgetGoneLanguages();
    refresh(KeepSelection::yes);
    refreshActions(KeepSelection::yes);
}

void VaviPanelModel::opened(const std::optional<VaviTargetApp> &target)
{
    m_target = target;
    setNotice(std::nullopt);
    closeActions();
    // A stack handed out one copy per paste goes on across openings until it is done.
    if (!m_sequence)
        setStack(PasteStack{});
    // A copy made just before the panel opened is listed at once.
    m_engine.checkPasteboard();
    if (!m_engine.settings().remembersFilter) {
        setQuery(QString());
        setTimeWord(std::nullopt);
        setFilter(VaviFilter::all);
        setAppFilter(std::nullopt);
    }
    refresh(KeepSelection::no);
}

void VaviPanelModel::setQuery(const QString &query)
{
    // A loop rather than the setter calling itself for the remainder, so a text of thousands
    // of phrases cannot run out of stack. Each pass takes one phrase off, so the text shrinks.
    QString next = query;
    while (publish(m_query, std::move(next), &VaviPanelModel::queryChanged)) {
        std::optional<TimeWordSplit> split = splitTimeWord(m_query);
        if (!split) {
            refresh(KeepSelection::no);
            return;
        }
        if (publish(m_timeWord, std::optional(split->word), &VaviPanelModel::timeWordChanged))
            refresh(KeepSelection::no);
        next = std::move(split->remainder);
    }
}

void VaviPanelModel::setFilter(VaviFilter filter)
{
    if (publish(m_filter, filter, &VaviPanelModel::filterChanged))
        refresh(KeepSelection::no);
}

void VaviPanelModel::setAppFilter(const std::optional<QString> &appFilter)
{
    if (publish(m_appFilter, appFilter, &VaviPanelModel::appFilterChanged))
        refresh(KeepSelection::no);
}

void VaviPanelModel::setTimeWord(std::optional<VaviTimeWord> timeWord)
{
    if (publish(m_timeWord, timeWord, &VaviPanelModel::timeWordChanged))
        refresh(KeepSelection::no);
}

void VaviPanelModel::setSelectedID(const std::optional<QUuid> &selectedID)
{
    publish(m_selectedID, selectedID, &VaviPanelModel::selectedIDChanged);
}

void VaviPanelModel::setActionQuery(const QString &actionQuery)
{
    if (publish(m_actionQuery, actionQuery, &VaviPanelModel::actionQueryChanged))
        refreshActions(KeepSelection::no);
}

void VaviPanelModel::setActionCategory(VaviActionCategory category)
{
    if (publish(m_actionCategory, category, &VaviPanelModel::actionCategoryChanged))
        refreshActions(KeepSelection::no);
}

void VaviPanelModel::setSelectedActionID(const std::optional<QString> &id)
{
    if (publish(m_selectedActionID, id, &VaviPanelModel::selectedActionIDChanged))
        refreshPreview();
}

// The results and rows are announced without comparing them: nothing follows from their
// change, and comparing thousands of copies on every keystroke would cost for nothing.
QList<VaviItem> VaviPanelModel::setResults(QList<VaviItem> results)
{
    QList<VaviItem> replaced = std::exchange(m_results, std::move(results));
    Q_EMIT resultsChanged();
    return replaced;
}

QList<VaviPanelRow> VaviPanelModel::setRows(QList<VaviPanelRow> rows)
{
    QList<VaviPanelRow> replaced = std::exchange(m_rows, std::move(rows));
    m_rowList.setRows(m_rows);
    Q_EMIT rowsChanged();
    // The row list has let go of its share of the old rows by now.
    return replaced;
}

void VaviPanelModel::release(QList<VaviItem> results, QList<VaviPanelRow> rows)
{
    // A list still shared elsewhere only drops a reference; a short one is freed sooner than
    // handed over.
    constexpr qsizetype handOver = 256;
    const auto worthHandingOver = [](const auto &list) { return list.isDetached() && list.size() >= handOver; };
    if (!worthHandingOver(results) && !worthHandingOver(rows))
        return;
    m_releases.async([results = std::move(results), rows = std::move(rows)]() mutable {
        results = {};
        rows = {};
    });
}

void VaviPanelModel::setStack(PasteStack stack)
{
    publish(m_stack, std::move(stack), &VaviPanelModel::stackChanged);
}

void VaviPanelModel::setSequence(std::optional<VaviStackSequence> sequence)
{
    publish(m_sequence, std::move(sequence), &VaviPanelModel::sequenceChanged);
}

void VaviPanelModel::setNotice(std::optional<QString> notice)
{
    publish(m_notice, std::move(notice), &VaviPanelModel::noticeChanged);
}

void VaviPanelModel::setNoticeFades(bool fades)
{
    publish(m_noticeFades, fades, &VaviPanelModel::noticeFadesChanged);
}

void VaviPanelModel::setNoticeNumber(int number)
{
    publish(m_noticeNumber, number, &VaviPanelModel::noticeNumberChanged);
}

void VaviPanelModel::setMode(Mode mode)
{
    publish(m_mode, mode, &VaviPanelModel::modeChanged);
}

void VaviPanelModel::setActions(QList<VaviPanelAction> actions)
{
    m_actions = std::move(actions);
    m_actionList.setActions(m_actions);
    Q_EMIT actionsChanged();
}

void VaviPanelModel::setActionItem(std::optional<VaviItem> item)
{
    publish(m_actionItem, std::move(item), &VaviPanelModel::actionItemChanged);
}

void VaviPanelModel::setActionPreview(std::optional<QString> preview)
{
    publish(m_actionPreview, std::move(preview), &VaviPanelModel::actionPreviewChanged);
}

void VaviPanelModel::say(const QString &text, NoticeFade fade)
{
    setNotice(text);
    setNoticeFades(fade == NoticeFade::fades);
    // Wraps instead of overflowing after two billion notices; a fade then at worst leaves one
    // notice standing.
    setNoticeNumber(m_noticeNumber == std::numeric_limits<int>::max() ? 0 : m_noticeNumber + 1);
}

void VaviPanelModel::clearNotice(int number)
{
    // A newer notice, or one that stays, is not this fade's to clear.
    if (number != m_noticeNumber || !m_noticeFades)
        return;
    setNotice(std::nullopt);
    setNoticeFades(false);
}

} // namespace vavi
