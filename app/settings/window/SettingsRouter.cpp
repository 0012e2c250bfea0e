/*
 * Moves the settings window between pages and keeps its history as two stacks whose tops are at
 * the end. open() starts a new branch, while goBack() and goForward() share step() with the stacks
 * swapped.
 */
#include "app/settings/window/SettingsRouter.h"

#include "app/settings/sidebar/SettingsPages.h"

namespace app {

namespace {

QStringList names(const QList<vavi::VaviSettingsPage> &pages)
{
    QStringList list;
    for (const vavi::VaviSettingsPage page : pages)
        list.append(kit::enumName(page));
    return list;
}

} // namespace

QString SettingsRouter::pageName() const
{
    return kit::enumName(m_page);
}

QStringList SettingsRouter::backNames() const
{
    return names(m_back);
}

QStringList SettingsRouter::forwardNames() const
{
    return names(m_forward);
}

void SettingsRouter::setSearch(const QString &search)
{
    if (search == m_search)
        return;
    m_search = search;
    Q_EMIT searchChanged();
}

void SettingsRouter::open(vavi::VaviSettingsPage page)
{
    if (page == m_page)
        return;
    m_back.append(m_page);
    // The pages ahead belonged to the branch just left.
    m_forward.clear();
    m_page = page;
    Q_EMIT pageChanged();
}

void SettingsRouter::open(const QString &page)
{
    if (const std::optional<vavi::VaviSettingsPage> known = kit::enumFromName<vavi::VaviSettingsPage>(page))
        open(*known);
}

void SettingsRouter::goBack()
{
    step(m_back, m_forward);
}

void SettingsRouter::goForward()
{
    step(m_forward, m_back);
}

void SettingsRouter::step(QList<vavi::VaviSettingsPage> &from, QList<vavi::VaviSettingsPage> &to)
{
    if (from.isEmpty())
        return;
    // With back [A, B] and C shown, going back takes B, puts C on forward and leaves back [A];
    // going forward then restores the first state.
    const vavi::VaviSettingsPage page = from.takeLast();
    to.append(m_page);
    m_page = page;
    Q_EMIT pageChanged();
}

void SettingsRouter::openFirstMatch()
{
    // Uses the same matching as the sidebar's rows.
    const QList<vavi::VaviSettingsPage> found = SettingsPages::matchList(m_search);
    if (!found.isEmpty())
        open(found.first());
}

} // namespace app
