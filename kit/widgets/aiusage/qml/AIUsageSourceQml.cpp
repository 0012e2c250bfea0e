/*
 * Turns the usage engine's snapshot into plain maps and lists that QML reads by key. `update` runs
 * once at construction and again on either of two engine signals, rebuilding both properties from
 * the same snapshot before it announces them with one signal. The map builders nest, from snapshot
 * to reports to limits and token use. The keys are what views bind to, so renaming one breaks a
 * view without a compile error.
 */
#include "kit/widgets/aiusage/qml/AIUsageSourceQml.h"

#include "kit/widgets/aiusage/AIUsageToolSummary.h"
#include "kit/widgets/aiusage/engine/AIUsageEngine.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

template <typename T>
QVariant optionalValue(const std::optional<T> &value)
{
    // An invalid QVariant reaches QML as undefined, so a view can tell an absent value from a real
    // 0 or an empty text.
    return value ? QVariant::fromValue(*value) : QVariant();
}

QVariant dateValue(const std::optional<Date> &date)
{
    return date ? QVariant(date->toDateTime()) : QVariant();
}

// Tools as their raw values, in the order given; a set's in the tools' own order.
QVariantList toolNames(QList<AIUsageTool> tools, bool sort)
{
    // A QSet has no fixed order, so without sorting the same tools could come out in a different
    // order from one update to the next. The list is a copy, so the snapshot keeps its own order.
    if (sort)
        std::sort(tools.begin(), tools.end());
    QVariantList names;
    for (const AIUsageTool tool : std::as_const(tools))
        names.append(AIUsageTools::rawValue(tool));
    return names;
}

QVariantMap limitMap(const AIUsageLimit &limit)
{
    // The level goes out as its enum's integer, so reordering that enum would change what views
    // receive.
    return {
        {u"used"_s, limit.used},
        {u"windowMinutes"_s, optionalValue(limit.windowMinutes)},
        {u"resetsAt"_s, dateValue(limit.resetsAt)},
        {u"name"_s, optionalValue(limit.name)},
        {u"notStarted"_s, limit.notStarted},
        {u"title"_s, limit.title()},
        {u"level"_s, static_cast<int>(limit.level())},
    };
}

QVariantMap tokensMap(const AIUsageTokenUse &use)
{
    // Copied into a QVariantList because QML reads that as an ordinary array, one entry for each
    // stored day in the same order.
    QVariantList days;
    for (const qint64 day : use.days)
        days.append(day);
    return {
        {u"windowStart"_s, dateValue(use.windowStart)},
        {u"window"_s, use.window},
        {u"weekStart"_s, use.weekStart.toDateTime()},
        {u"week"_s, use.week},
        {u"days"_s, days},
        {u"lastUsed"_s, dateValue(use.lastUsed)},
    };
}

QVariantMap reportMap(const AIUsageReport &report)
{
    QVariantList limits;
    for (const AIUsageLimit &limit : report.limits)
        limits.append(limitMap(limit));
    // A report without a token count gives undefined for `tokens`, not a map of zeros, so views
    // must check it before reading inside.
    return {
        {u"tool"_s, AIUsageTools::rawValue(report.tool)},
        {u"plan"_s, optionalValue(report.plan)},
        {u"limits"_s, limits},
        {u"asOf"_s, dateValue(report.asOf)},
        {u"source"_s, enumName(report.source)},
        {u"credits"_s, optionalValue(report.credits)},
        {u"tokens"_s, report.tokens ? QVariant(tokensMap(*report.tokens)) : QVariant()},
        {u"lastActive"_s, dateValue(report.lastActive)},
    };
}

QVariantMap snapshotMap(const AIUsageSnapshot &snapshot)
{
    QVariantMap reports;
    // Keyed by raw value, so a view can look up one tool directly. QVariantMap sorts by key, so
    // the order of entries says nothing about the tools' order.
    for (auto report = snapshot.reports.cbegin(); report != snapshot.reports.cend(); ++report)
        reports.insert(AIUsageTools::rawValue(report.key()), reportMap(report.value()));
    const AIUsageStatusLineState &statusLine = snapshot.claudeStatusLine;
    return {
        {u"looked"_s, snapshot.looked},
        {u"installed"_s, toolNames(snapshot.installed, false)},
        {u"reports"_s, reports},
        {u"counting"_s, toolNames(snapshot.counting.values(), true)},
        {u"counted"_s, toolNames(snapshot.counted.values(), true)},
        {u"codexChecked"_s, snapshot.codexChecked},
        {u"claudeStatusLine"_s,
         QVariantMap{{u"connected"_s, statusLine.connected},
                     {u"scriptMissing"_s, statusLine.scriptMissing},
                     {u"seen"_s, dateValue(statusLine.seen)}}},
    };
}

QString windowName(AIUsageToolSummary::Row::Window window)
{
    // With no default case, a compiler can point out an enumerator added later; until it is
    // handled it would be named "other".
    switch (window) {
    case AIUsageToolSummary::Row::Window::shortWindow:
        return u"short"_s;
    case AIUsageToolSummary::Row::Window::longWindow:
        return u"long"_s;
    case AIUsageToolSummary::Row::Window::other:
        break;
    }
    return u"other"_s;
}

QVariantMap summaryMap(const AIUsageToolSummary &summary)
{
    // Rows keep the order the summary gives them, which is the order a view's repeater shows.
    QVariantList rows;
    for (const AIUsageToolSummary::Row &row : summary.rows) {
        rows.append(QVariantMap{
            {u"window"_s, windowName(row.window)},
            {u"title"_s, row.title},
            {u"value"_s, row.value},
            {u"fraction"_s, optionalValue(row.fraction)},
            {u"level"_s, row.level ? QVariant(static_cast<int>(*row.level)) : QVariant()},
            {u"resetsAt"_s, dateValue(row.resetsAt)},
            {u"caption"_s, row.caption},
        });
    }
    return {
        {u"tool"_s, AIUsageTools::rawValue(summary.tool)},
        {u"title"_s, AIUsageTools::title(summary.tool)},
        {u"plan"_s, optionalValue(summary.plan)},
        {u"rows"_s, rows},
        {u"freshness"_s, optionalValue(summary.freshness)},
    };
}

} // namespace

AIUsageSourceQml::AIUsageSourceQml(AIUsageEngine &engine, const Clock &clock, CalendarSource calendar, QObject *parent)
    : QObject(parent), m_engine(&engine), m_clock(clock), m_calendar(std::move(calendar))
{
    // Naming this object as the receiver ends both connections when it is destroyed, so no late
    // signal reaches it.
    connect(&engine, &AIUsageEngine::snapshotChanged, this, &AIUsageSourceQml::update);
    connect(&engine, &AIUsageEngine::demoChanged, this, &AIUsageSourceQml::update);
    // Neither signal need have fired yet, so this fills the properties for a view that reads them
    // straight away.
    update();
}

void AIUsageSourceQml::refresh()
{
    // Returns without new figures; they arrive through `update` if the engine signals a change.
    if (m_engine)
        m_engine->refresh();
}

void AIUsageSourceQml::update()
{
    // The QPointer is null once the engine is destroyed; the last figures then stay as they were.
    if (!m_engine)
        return;
    const AIUsageSnapshot &current = m_engine->current();
    // Taken once for the whole pass, so all tools are measured against the same moment and
    // calendar. The calendar is asked for anew at each update, so a changed one is picked up.
    const Date now = m_clock.now();
    const LocalCalendar calendar = m_calendar();
    QVariantList summaries;
    for (const AIUsageTool tool : AIUsageToolSummary::shownTools(m_engine->configuration().tools, current))
        summaries.append(summaryMap(AIUsageToolSummary::make(tool, current, now, calendar)));
    // Both values are stored before the signal, as they share it: a handler reading `current` and
    // `summaries` must not see one new and one old.
    m_current = snapshotMap(current);
    m_summaries = summaries;
    Q_EMIT changed();
}

} // namespace kit
