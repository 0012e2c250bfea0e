/*
 * Chooses what stands in for an empty list and republishes it when the search, the filters or the
 * engine's problem change. The setter for the panel model connects those signals to one recompute
 * step, which gathers the facts from the followed model, passes them to a static function that
 * touches no members, and stores the resulting value. Views are told only when that value differs
 * from the stored one. The button actions only change the search session and rely on its signals
 * to bring the recompute about.
 */
#include "app/panel/list/PanelEmptyStateModel.h"

#include "app/common/ViewText.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/VaviPanelModel.h"
#include "kit/foundation/EnumNames.h"

using namespace Qt::StringLiterals;

namespace app {

// The order of the tests decides the face. With no copies and no search, a problem comes before
// the first run; any search text skips both, so an unsuccessful search during a problem still
// reads as no match. What is left, an empty search with copies held, is put down to the filter.
PanelEmptyStateModel::Look PanelEmptyStateModel::look(const Facts &facts, const MatchesInAll &matchesInAll)
{
    if (!facts.hasCopies && facts.search.isEmpty() && facts.problem)
        return {.face = Face::problem, .symbol = u"nosign"_s, .title = viewText(*facts.problem), .message = {}};
    if (!facts.hasCopies && facts.search.isEmpty()) {
        const vavi::VaviPanelText::EmptyState texts = vavi::VaviPanelText::emptyState(vavi::VaviFilter::all);
        return {.face = Face::firstRun,
                .symbol = u"list.clipboard"_s,
                .title = viewText(texts.title),
                .message = viewText(texts.message)};
    }
    if (!facts.search.isEmpty()) {
        const bool all = facts.filter == vavi::VaviFilter::all;
        // The counts stay empty under All, where there is nothing wider to search, and when no
        // callback was given, so an empty `matchesInAll` is never called.
        const QHash<vavi::VaviKind, qint64> counts = all || !matchesInAll ? QHash<vavi::VaviKind, qint64>() : matchesInAll();
        // The title quotes the search as typed, so it is shown as it is.
        return {.face = Face::noMatch,
                .symbol = u"magnifyingglass"_s,
                .title = vavi::VaviPanelText::noMatchTitle(facts.search, facts.filter),
                .message = viewText(vavi::VaviPanelText::noMatchHint(facts.filter, counts)),
                .offersSearchAll = !all};
    }
    // An application filter replaces only the title; symbol and message remain those of the kind
    // filter.
    const vavi::VaviPanelText::EmptyState texts = vavi::VaviPanelText::emptyState(facts.filter);
    return {.face = Face::filter,
            .symbol = vavi::symbol(facts.filter),
            .title = facts.appFiltered ? u"Nothing here from this app"_s : viewText(texts.title),
            .message = viewText(texts.message)};
}

PanelEmptyStateModel::PanelEmptyStateModel(QObject *parent) : QObject(parent) {}

QObject *PanelEmptyStateModel::panelModel() const
{
    return m_binding.model();
}

void PanelEmptyStateModel::setPanelModel(QObject *model)
{
    // When the binding reports no change, nothing is connected again, so a signal doesn't end up
    // running update() twice.
    if (!m_binding.set(model, this))
        return;
    vavi::VaviPanelModel *panel = m_binding.model();
    if (panel) {
        // Every search publishes its results, also one the engine's changes set off, which is
        // when the history may have become empty or not.
        using Search = vavi::PanelSearchSession;
        for (auto signal : {&Search::resultsChanged, &Search::queryChanged, &Search::timeWordChanged,
                            &Search::filterChanged, &Search::appFilterChanged})
            connect(&panel->search(), signal, this, &PanelEmptyStateModel::update);
        connect(&panel->engine(), &vavi::VaviEngine::problemChanged, this, &PanelEmptyStateModel::update);
    }
    // The look is brought up to date before the announcement, so a handler of panelModelChanged
    // already reads the new model's face. It also runs without a model, to drop the old look.
    update();
    Q_EMIT panelModelChanged();
}

QString PanelEmptyStateModel::faceName() const
{
    switch (m_look.face) {
    case Face::problem: return u"problem"_s;
    case Face::firstRun: return u"firstRun"_s;
    case Face::noMatch: return u"noMatch"_s;
    case Face::filter: return u"filter"_s;
    }
    return {};
}

// Leaves the query and time word alone, so the same search goes on over every kind.
void PanelEmptyStateModel::searchAll()
{
    if (followed())
        followed()->search().setFilter(vavi::VaviFilter::all);
}

void PanelEmptyStateModel::clearSearch()
{
    if (!followed())
        return;
    followed()->search().setQuery(QString());
    followed()->search().setTimeWord(std::nullopt);
}

void PanelEmptyStateModel::showAll()
{
    if (!followed())
        return;
    followed()->search().setFilter(vavi::VaviFilter::all);
    followed()->search().setAppFilter(std::nullopt);
}

void PanelEmptyStateModel::update()
{
    // Without a model this default stays: the first-run face with empty texts.
    Look next;
    if (followed()) {
        const Facts facts{.hasCopies = followed()->hasCopies(),
                          .search = followed()->search().timeWordToken(),
                          .filter = followed()->search().filter(),
                          .appFiltered = followed()->search().appFilter().has_value(),
                          .problem = followed()->engine().problem()};
        // The search under All runs again only while the list is empty, that is while this
        // face can be seen.
        vavi::VaviPanelModel *panel = followed();
        next = look(facts, [panel] {
            return panel->search().results().isEmpty() ? panel->search().matchesInAll()
                                                       : QHash<vavi::VaviKind, qint64>();
        });
    }
    // Compares every field of the look, since the one changed() signal serves all the properties.
    // Most search signals end here without disturbing the view.
    if (next == m_look)
        return;
    m_look = next;
    Q_EMIT changed();
}

} // namespace app
