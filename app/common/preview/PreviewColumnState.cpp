/*
 * Keeps the preview column in step with the panel by recomputing everything on each relevant
 * signal and announcing only differences. Signals from the search, the action list, the paste
 * stack and the engine, if there is one, lead to refresh(), which compares fresh values with the
 * members, stores them and then emits. The buttons work on the stored item and actions, not on the
 * live selection, so a press acts on what the column shows. Their effects leave through hand(),
 * except for "Actions", which calls the panel model directly.
 */
#include "app/common/preview/PreviewColumnState.h"

#include "app/common/ViewText.h"
#include "app/common/preview/PreviewMaker.h"
#include "app/common/preview/PreviewCopy.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "core/models/panel/VaviPanelModel.h"
#include "core/capture/VaviPaster.h"

#include <QVariantMap>

#include <vector>

using namespace Qt::StringLiterals;

namespace app {

PreviewColumnState::PreviewColumnState(vavi::VaviPanelModel &model, PreviewMaker &previews, QLocale locale,
                                       QObject *parent)
    : QObject(parent), m_model(&model), m_previews(&previews), m_locale(std::move(locale))
{
    connect(&model.search(), &vavi::PanelSearchSession::selectedIDChanged, this, &PreviewColumnState::refresh);
    connect(&model.actions(), &vavi::PanelActionListState::modeChanged, this, &PreviewColumnState::refresh);
    connect(&model.pasteStack(), &vavi::PanelPasteStack::stackChanged, this, &PreviewColumnState::refresh);
    // A search announces its results before it settles the selection, which it always does when
    // the selected copy is no longer among them: showing no copy in between tore the preview's
    // views down only to build them again. The copy already shown needs nothing either.
    connect(&model.search(), &vavi::PanelSearchSession::resultsChanged, this, [this] {
        // No selection here is left to selectedIDChanged. What this catches is a selected copy
        // that differs from the one shown, including one whose contents changed under the same id.
        const std::optional<vavi::VaviItem> selected = m_model ? m_model->search().selected() : std::nullopt;
        if (selected && !(m_item && m_item->item() == *selected))
            refresh();
    });
    if (vavi::VaviEngine *engine = previews.engine()) {
        connect(engine, &vavi::VaviEngine::settingsChanged, this, &PreviewColumnState::refresh);
        connect(engine, &vavi::VaviEngine::historyChanged, this, &PreviewColumnState::refresh);
    }
    // The first state is worked out here, since none of the signals need fire before the column is
    // read.
    refresh();
}

PreviewColumnState::~PreviewColumnState() = default;

QVariantList PreviewColumnState::actionList() const
{
    QVariantList list;
    for (const PreviewActions::Action &action : m_actions)
        list.append(QVariantMap{{u"title"_s, viewText(action.title)}, {u"key"_s, action.key.value_or(QString())}});
    return list;
}

void PreviewColumnState::refresh()
{
    // Both pointers become null when their objects are destroyed; the column then keeps its last
    // values.
    if (!m_model || !m_previews)
        return;
    vavi::VaviPanelModel &model = *m_model;
    const vavi::VaviEngine &engine = model.engine();
    const vavi::VaviSettings &settings = engine.settings();

    bool differs = false;
    bool actionsDiffer = false;
    const std::optional<vavi::VaviItem> selected = model.search().selected();
    if (!selected) {
        // Compared with what was shown, so a second refresh without a selection does not emit
        // again for the item.
        differs = m_item != nullptr;
        if (m_item)
            m_item->deleteLater();
        m_item = nullptr;
        actionsDiffer = !m_actions.isEmpty();
        m_actions.clear();
    } else {
        // A complete candidate is built on every refresh, because language, time text and
        // statistics are only known once it is made.
        PreviewCopy *made = m_previews->copy(*selected, model, m_locale, this);
        // Equal contents are not enough: the same copy can get another language, time text or
        // statistics. When all four match, the old object stays, and with it the pointer that
        // views are bound to.
        const bool same = m_item && m_item->item() == made->item() && m_item->language() == made->language()
                          && m_item->timeText() == made->timeText() && m_item->stats() == made->stats();
        if (same) {
            // Nobody outside has seen the candidate yet, so it can go at once.
            delete made;
        } else {
            // Views may still be bound to the old object until changed reaches them, so it is
            // deleted only when control returns to the event loop.
            if (m_item)
                m_item->deleteLater();
            m_item = made;
            differs = true;
        }
        QList<PreviewActions::Action> actions = PreviewActions::of(*selected, m_previews->browserName());
        // Has to be compared before the move below overwrites the old list.
        actionsDiffer = actions != m_actions;
        m_actions = std::move(actions);
    }

    // Without a paster the copy counts as not pasteable, and the button reads "Copy".
    const vavi::VaviPaster *paster = engine.paster();
    const PreviewActions::Pasting pasting{
        .returnCopiesOnly = settings.panel.returnCopiesOnly,
        .trusted = paster && paster->isTrusted(),
        .targetName = model.target() ? model.target()->name : std::nullopt,
    };
    const bool canPaste = PreviewActions::canPaste(pasting);
    QString title = PreviewActions::pasteButtonTitle(pasting);
    const bool showsAppIcon = settings.panel.showsAppIcons;
    // Differing actions count as a difference too, so actionsChanged is never emitted without
    // changed before it.
    differs = differs || actionsDiffer || canPaste != m_canPaste || title != m_pasteTitle || showsAppIcon != m_showsAppIcon;
    m_canPaste = canPaste;
    m_pasteTitle = std::move(title);
    m_showsAppIcon = showsAppIcon;
    // Both signals wait until every member is stored, so a handler of the first already reads the
    // new actions and title.
    if (differs)
        Q_EMIT changed();
    if (actionsDiffer)
        Q_EMIT actionsChanged();
}

void PreviewColumnState::hand(const std::optional<vavi::VaviPanelEffect> &effect)
{
    // An empty effect means there is nothing to pass on, and so does a previews object that is
    // gone.
    if (effect && m_previews)
        Q_EMIT m_previews->perform(*effect);
}

void PreviewColumnState::run(int index)
{
    // The index comes from QML and may belong to a row built before the actions last changed, so
    // its range is checked on each call.
    if (!m_model || !m_item || index < 0 || index >= m_actions.size())
        return;
    const PreviewActions::Action::Run run = m_actions.at(index).run;
    // effect() gives nothing for this run, so it has to be handled before the call below.
    if (run == PreviewActions::Action::Run::openActions) {
        m_model->openActions();
        return;
    }
    hand(PreviewActions::effect(run, m_item->item()));
}

void PreviewColumnState::copy()
{
    if (!m_model || !m_item)
        return;
    // Taken by value, so the copy stays valid should the model's call lead to a refresh that
    // replaces m_item.
    const vavi::VaviItem item = m_item->item();
    hand(m_model->copy(item));
}

void PreviewColumnState::paste()
{
    if (!m_model || !m_item)
        return;
    const vavi::VaviItem item = m_item->item();
    hand(m_model->paste(item, std::nullopt));
}

QVariantMap PreviewColumnState::fit(const QVariantList &withCaptions, const QVariantList &withoutCaptions,
                                    double trailing, double available) const
{
    const auto widths = [](const QVariantList &list) {
        std::vector<double> values;
        values.reserve(static_cast<std::size_t>(list.size()));
        // A value that is not a number converts to 0, so such a button adds only its spacing to
        // the row.
        for (const QVariant &each : list)
            values.push_back(each.toDouble());
        return values;
    };
    // The vectors need names because fit() takes spans, which only point into them.
    const std::vector<double> with = widths(withCaptions);
    const std::vector<double> without = widths(withoutCaptions);
    const PreviewActions::Fit fitted = PreviewActions::fit(with, without, trailing, available);
    return {{u"count"_s, fitted.count}, {u"captions"_s, fitted.captions}};
}

} // namespace app
