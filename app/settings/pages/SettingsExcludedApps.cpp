/*
 * Turns the stored list of excluded ids into rows for the Privacy page and writes additions and
 * removals back through the engine's settings. Rows are never edited in place: refresh()
 * recomputes them from the settings and the installed applications, and announces them only when
 * something shown has changed. The selection is kept apart from the rows, as an id.
 */
#include "app/settings/pages/SettingsExcludedApps.h"

#include "app/settings/pages/SettingsValues.h"
#include "app/settings/pages/SettingsContext.h"
#include "core/capture/engine/VaviEngine.h"
#include "platform/desktop/DesktopEntryIndex.h"

#include <QCollator>
#include <QVariantMap>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace app {

QList<SettingsExcludedApps::Row> SettingsExcludedApps::shownApps(const QStringList &excluded,
                                                                 const platform::DesktopEntryIndex &installed)
{
    // Ten stored ids, three of them built in and not installed, give seven rows in stored order;
    // the three left out make up the hidden count.
    const QStringList &builtIn = vavi::VaviSettings::passwordManagers();
    QList<Row> out;
    for (const QString &id : excluded) {
        const bool byDefault = builtIn.contains(id);
        const std::optional<platform::DesktopEntryIndex::Entry> entry = installed.byID(id);
        if (byDefault && !entry)
            continue;
        // An installed application whose entry has an empty name is shown by its id, like one that
        // is not installed.
        out.append({id, entry && !entry->name.isEmpty() ? entry->name : id, byDefault});
    }
    return out;
}

QString SettingsExcludedApps::hiddenSentence(qsizetype hidden)
{
    if (hidden <= 0)
        return {};
    // One hidden manager gives "And 1 more password manager, if it’s ever installed."; two or more
    // take the plural in both places.
    const bool one = hidden == 1;
    return u"And "_s + QString::number(hidden) + u" more password manager"_s + (one ? u""_s : u"s"_s) + u", if "_s
           + (one ? u"it’s"_s : u"they’re"_s) + u" ever installed."_s;
}

QObject *SettingsExcludedApps::engine() const
{
    return m_engine.data();
}

void SettingsExcludedApps::setEngine(QObject *engine)
{
    if (!bindSettingsEngine(m_engine, engine, this, [this] { refresh(); }))
        return;
    // The rows are brought up to date before the engine change is announced, so listeners already
    // find those of the new engine.
    refresh();
    Q_EMIT engineChanged();
}

QObject *SettingsExcludedApps::context() const
{
    return m_context.data();
}

void SettingsExcludedApps::setContext(QObject *context)
{
    auto *typed = qobject_cast<SettingsContext *>(context);
    if (typed == m_context)
        return;
    // Without this, the former context would go on refreshing the rows whenever its applications
    // change.
    if (m_context)
        disconnect(m_context, nullptr, this, nullptr);
    m_context = typed;
    if (m_context)
        connect(m_context, &SettingsContext::applicationsChanged, this, &SettingsExcludedApps::refresh);
    refresh();
    Q_EMIT contextChanged();
}

void SettingsExcludedApps::refresh()
{
    const QStringList excluded = m_engine ? m_engine->settings().excludedApps : QStringList();
    // Holding the shared pointer keeps the index alive while the rows are made from it.
    const auto installed = m_context ? m_context->applications() : std::make_shared<const platform::DesktopEntryIndex>();
    QList<Row> rows = shownApps(excluded, *installed);
    // shownApps() gives one row per stored id except those it hides, so the difference is exactly
    // the hidden count.
    const qsizetype hidden = excluded.size() - rows.size();
    // Both are compared because excluding a built-in manager that is not installed changes the
    // count and leaves the rows alone.
    if (rows == m_rows && hidden == m_hidden)
        return;
    m_rows = std::move(rows);
    m_hidden = hidden;
    Q_EMIT rowsChanged();
}

QVariantList SettingsExcludedApps::rows() const
{
    QVariantList out;
    out.reserve(m_rows.size());
    for (const Row &row : m_rows)
        out.append(QVariantMap{{u"id"_s, row.id}, {u"name"_s, row.name}, {u"byDefault"_s, row.byDefault}});
    return out;
}

void SettingsExcludedApps::select(const QString &id)
{
    if (id == m_selected)
        return;
    m_selected = id;
    Q_EMIT selectedChanged();
}

QVariantList SettingsExcludedApps::applications(const QString &search) const
{
    if (!m_context)
        return {};
    const QString wanted = search.trimmed();
    QList<platform::DesktopEntryIndex::Entry> found;
    for (const platform::DesktopEntryIndex::Entry &entry : m_context->applications()->entries()) {
        // An empty search matches everything. Applications already excluded are offered too; add()
        // refuses them.
        if (wanted.isEmpty() || entry.name.contains(wanted, Qt::CaseInsensitive)
            || entry.id.contains(wanted, Qt::CaseInsensitive))
            found.append(entry);
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Names that compare equal fall back to the id, which gives two applications of the same name
    // a fixed order.
    std::sort(found.begin(), found.end(), [&collator](const auto &a, const auto &b) {
        const int order = collator.compare(a.name, b.name);
        return order != 0 ? order < 0 : a.id < b.id;
    });
    QVariantList out;
    out.reserve(found.size());
    for (const platform::DesktopEntryIndex::Entry &entry : found)
        out.append(QVariantMap{{u"id"_s, entry.id}, {u"name"_s, entry.name.isEmpty() ? entry.id : entry.name}});
    return out;
}

bool SettingsExcludedApps::add(const QString &id)
{
    if (!m_engine || id.isEmpty() || m_engine->settings().excludedApps.contains(id))
        return false;
    m_engine->updateSettings([&id](vavi::VaviSettings &settings) { settings.excludedApps.append(id); });
    select(id);
    return true;
}

void SettingsExcludedApps::removeSelected()
{
    if (m_engine && !m_selected.isEmpty() && m_engine->settings().excludedApps.contains(m_selected)) {
        // A copy, so that a selection changed by listeners during the update cannot alter which id
        // is removed.
        const QString id = m_selected;
        m_engine->updateSettings([&id](vavi::VaviSettings &settings) { settings.excludedApps.removeAll(id); });
    }
    // The selection is dropped even when there was nothing to remove.
    select(QString());
}

} // namespace app
