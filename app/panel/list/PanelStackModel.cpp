/*
 * Keeps a ready-made picture of the followed model's paste stack for the view and passes the
 * view's edits back to that model. Data flows one way: an edit calls the paste stack, whose
 * signals, like the engine's, lead to update(), which rebuilds the rows and both texts and emits
 * one changed(). The edit methods therefore never touch the cached rows themselves. The static
 * functions hold the arithmetic and the wording and need no model. With no model followed, edits
 * do nothing and the rows are empty.
 */
#include "app/panel/list/PanelStackModel.h"

#include "app/panel/keys/PanelReturnVerb.h"
#include "app/common/ViewText.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/texts/VaviPanelText.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/VaviPanelModel.h"
#include "kit/foundation/EnumNames.h"
#include "kit/foundation/UuidText.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace app {

namespace {

// Further than any stack: keeps a wild drag offset inside the integers.
constexpr double stepLimit = 1'000'000;

QString appName(const std::optional<vavi::VaviTargetApp> &target)
{
    // An empty name counts as a missing one, so the sentence never ends in a blank.
    return target && target->name && !target->name->isEmpty() ? *target->name : u"the app"_s;
}

QString eachPasteIn(const std::optional<vavi::VaviTargetApp> &target)
{
    return u"Each "_s + viewText(u"⌘V"_s) + u" in "_s + appName(target);
}

} // namespace

qsizetype PanelStackModel::dragSteps(double dy)
{
    // NaN would pass through the rounding and the clamp, and converting it to an integer is
    // undefined.
    if (std::isnan(dy))
        return 0;
    // std::round takes halves away from zero.
    return static_cast<qsizetype>(std::clamp(std::round(dy / rowHeight), -stepLimit, stepLimit));
}

qsizetype PanelStackModel::dropIndex(const vavi::PasteStack &stack, const QList<vavi::VaviItem> &shown,
                                     qsizetype row, double dy)
{
    // The clamp below needs an upper bound of at least 0, which an empty list would not give.
    if (shown.isEmpty())
        return 0;
    // With A and C shown while the stack holds A, B, C, dragging A down by 46 gives row 1, which
    // is C, and so stack index 2 rather than 1.
    const qsizetype target = std::clamp(row + dragSteps(dy), qsizetype(0), shown.size() - 1);
    // Taken out of its place first, the copy goes before the copy it lands on when moving up
    // and after it when moving down; either way that copy's present index is the place.
    return std::max(qsizetype(0), stack.ids.indexOf(shown.at(target).id));
}

QString PanelStackModel::caption(const vavi::VaviItem &item)
{
    const QString kind = item.kind == vavi::VaviKind::text && item.details.contains(vavi::VaviDetail::email)
                             ? u"Email address"_s
                             : kit::enumTitle(item.kind);
    return item.appName ? kind + vavi::VaviPanelText::factSeparator + *item.appName : kind;
}

QString PanelStackModel::explanation(const std::optional<vavi::VaviStackSequence> &sequence,
                                     vavi::VaviStackMode mode, const std::optional<vavi::VaviTargetApp> &target)
{
    // A running sequence takes precedence over the mode. `next` is printed as the number already
    // pasted: 1 with a count of 3 reads "1 of 3 pasted."
    if (sequence) {
        return QString::number(sequence->next) + u" of "_s + QString::number(sequence->count()) + u" pasted. "_s +
               eachPasteIn(target) + u" pastes the next one."_s;
    }
    switch (mode) {
    case vavi::VaviStackMode::onePerPaste:
        return eachPasteIn(target) + u" pastes the next one, in this order. Drag to reorder."_s;
    case vavi::VaviStackMode::newLines:
        return u"They paste at once, one to a line, in this order. Drag to reorder."_s;
    case vavi::VaviStackMode::commas:
        return u"They paste at once, joined by commas, in this order. Drag to reorder."_s;
    case vavi::VaviStackMode::spaces:
        return u"They paste at once, joined by spaces, in this order. Drag to reorder."_s;
    }
    // Reached only by a value that matches no case above.
    return {};
}

QString PanelStackModel::pasteTitle(const std::optional<vavi::VaviStackSequence> &sequence,
                                    vavi::VaviStackMode mode, qsizetype count, Verb verb)
{
    const QString word = verb == Verb::paste ? u"Paste"_s : u"Copy"_s;
    if (sequence)
        return word + u' ' + QString::number(sequence->nextNumber()) + u" of "_s + QString::number(sequence->count());
    // With no sequence running, the next paste is the first one, hence the fixed 1.
    if (mode == vavi::VaviStackMode::onePerPaste)
        return word + u" 1 of "_s + QString::number(count);
    return word + u" All "_s + QString::number(count);
}

double PanelStackModel::listHeight(qsizetype count)
{
    // Two copies give 2 * 46 + 8 = 100; three or more stay at 146 and the list scrolls from the
    // fourth on.
    return double(std::min<qsizetype>(count, 3)) * rowHeight + 8;
}

PanelStackModel::PanelStackModel(QObject *parent) : QObject(parent) {}

QObject *PanelStackModel::panelModel() const
{
    return m_binding.model();
}

void PanelStackModel::setPanelModel(QObject *model)
{
    if (!m_binding.set(model, this))
        return;
    vavi::VaviPanelModel *panel = m_binding.model();
    if (panel) {
        using Stack = vavi::PanelPasteStack;
        // Every sender connected here has to be among those PanelModelBinding::set disconnects, or
        // a model no longer followed would go on calling update().
        for (auto signal : {&Stack::stackChanged, &Stack::sequenceChanged, &Stack::modeChanged})
            connect(&panel->pasteStack(), signal, this, &PanelStackModel::update);
        // Copies are forgotten and renamed, the setting and the permission change.
        using Engine = vavi::VaviEngine;
        for (auto signal : {&Engine::historyChanged, &Engine::pinsChanged, &Engine::settingsChanged})
            connect(&panel->engine(), signal, this, &PanelStackModel::update);
    }
    // Runs for a null model too, which empties the rows, and comes before the signal so that its
    // handlers already read the new model's data.
    update();
    Q_EMIT panelModelChanged();
}

QString PanelStackModel::stackMode() const
{
    return kit::enumName(followed() ? followed()->pasteStack().mode() : vavi::VaviStackMode::onePerPaste);
}

void PanelStackModel::setStackMode(const QString &mode)
{
    const std::optional<vavi::VaviStackMode> known = kit::enumFromName<vavi::VaviStackMode>(mode);
    // An unknown name is ignored. The texts are not rebuilt here; that waits for the paste stack's
    // or the engine's signal.
    if (followed() && known)
        followed()->pasteStack().setMode(*known);
}

QStringList PanelStackModel::modes()
{
    QStringList names;
    for (const vavi::VaviStackMode mode : kit::allCases<vavi::VaviStackMode>())
        names.append(kit::enumName(mode));
    return names;
}

QStringList PanelStackModel::modeTitles()
{
    QStringList titles;
    // Walks the cases in the same order as modes(), so an index into one list fits the other.
    for (const vavi::VaviStackMode mode : kit::allCases<vavi::VaviStackMode>())
        titles.append(viewText(kit::enumTitle(mode)));
    return titles;
}

void PanelStackModel::drop(int row, double dy)
{
    // The row comes from the view and is checked against the present rows, which may have changed
    // during the drag.
    if (!followed() || row < 0 || row >= m_items.size())
        return;
    // Copied out: the move announces changes that rebuild the rows.
    const QUuid id = m_items.at(row).id;
    // Has to be worked out before the move, while m_items and the stack still describe what the
    // user dragged over.
    const qsizetype index = dropIndex(followed()->pasteStack().stack(), m_items, row, dy);
    // Even a drag too short to move ends a running sequence, as every edit of the stack does.
    followed()->pasteStack().move(id, index);
}

void PanelStackModel::remove(const QString &id)
{
    // Text that is no UUID gives no value, and the call then does nothing.
    const std::optional<QUuid> uuid = kit::uuidFromText(id);
    if (followed() && uuid)
        followed()->pasteStack().remove(*uuid);
}

void PanelStackModel::clear()
{
    if (followed())
        followed()->pasteStack().clear();
}

vavi::VaviPanelEffect PanelStackModel::paste()
{
    if (!followed())
        return vavi::VaviPanelEffect::none();
    // Goes through the model's own key handling, so the button and the Return key cannot drift
    // apart.
    return followed()->handle(vavi::VaviPanelModel::Key(vavi::VaviPanelKey::Case::returnKey));
}

void PanelStackModel::update()
{
    // Comes first because the rows and the button's count below are both taken from m_items.
    m_items = followed() ? followed()->pasteStack().items() : QList<vavi::VaviItem>();
    m_rows.clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const vavi::VaviItem &item = m_items.at(i);
        // Numbers count the rows shown, from 1 without gaps, so they can differ from the indexes
        // in the stack.
        m_rows.append(QVariantMap{{u"id"_s, kit::uuidText(item.id)},
                                  {u"number"_s, int(i + 1)},
                                  {u"title"_s, vavi::VaviPanelText::title(item)},
                                  {u"caption"_s, caption(item)}});
    }
    const vavi::VaviStackMode mode = followed() ? followed()->pasteStack().mode() : vavi::VaviStackMode::onePerPaste;
    const std::optional<vavi::VaviStackSequence> sequence =
        followed() ? followed()->pasteStack().sequence() : std::nullopt;
    m_explanation = explanation(sequence, mode, followed() ? followed()->target() : std::nullopt);
    // Without a model the verb falls back to Copy.
    const Verb verb = followed() && panelReturnVerb(followed()->engine()) == PanelReturnVerb::paste ? Verb::paste : Verb::copy;
    m_pasteTitle = pasteTitle(sequence, mode, m_items.size(), verb);
    Q_EMIT changed();
}

} // namespace app
