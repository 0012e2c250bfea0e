#include "app/panel/actions/PanelActionPreviewModel.h"

#include "app/panel/keys/PanelReturnVerb.h"
#include "app/common/ViewText.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/VaviPanelActions.h"
#include "core/models/panel/VaviPanelModel.h"
#include "core/records/TextCounts.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/UuidText.h"

using namespace Qt::StringLiterals;

namespace app {

namespace {

QString counted(qint64 count, const QLocale &locale, const QString &noun)
{
    return locale.toString(count) + u' ' + noun + (count == 1 ? QString() : u"s"_s);
}

} // namespace

PanelActionPreviewModel::Summary PanelActionPreviewModel::summary(QStringView before, QStringView result,
                                                                  const QLocale &locale)
{
    const vavi::TextCounts counts = vavi::TextCounts::of(kit::graphemePrefix(result, countLimit));
    return Summary{
        .words = locale.toString(vavi::VaviPanelActions::wordsChanged(before, result)) + u" words changed"_s,
        .characters = counted(counts.characters, locale, u"character"_s),
        .lines = counted(counts.lines, locale, u"line"_s),
    };
}

PanelActionPreviewModel::PanelActionPreviewModel(QObject *parent) : QObject(parent) {}

QObject *PanelActionPreviewModel::panelModel() const
{
    return m_binding.model();
}

void PanelActionPreviewModel::setPanelModel(QObject *model)
{
    if (!m_binding.set(model, this))
        return;
    vavi::VaviPanelModel *panel = m_binding.model();
    if (panel) {
        using Actions = vavi::PanelActionListState;
        for (auto signal : {&Actions::selectedActionIDChanged, &Actions::actionsChanged,
                            &Actions::actionPreviewChanged, &Actions::actionItemChanged})
            connect(&panel->actions(), signal, this, &PanelActionPreviewModel::update);
        connect(&panel->engine(), &vavi::VaviEngine::settingsChanged, this, &PanelActionPreviewModel::update);
    }
    update();
    Q_EMIT panelModelChanged();
}

QString PanelActionPreviewModel::itemID() const
{
    if (!followed() || !followed()->actions().actionItem())
        return {};
    return kit::uuidText(followed()->actions().actionItem()->id);
}

QString PanelActionPreviewModel::buttons() const
{
    if (m_result)
        return u"result"_s;
    return m_hasAction ? u"action"_s : u"none"_s;
}

vavi::VaviPanelEffect PanelActionPreviewModel::run()
{
    return followed() ? followed()->actions().runSelected(vavi::VaviPanelModel::SaveAsCopy::no)
                      : vavi::VaviPanelEffect::none();
}

vavi::VaviPanelEffect PanelActionPreviewModel::saveAsNewCopy()
{
    return followed() ? followed()->actions().runSelected(vavi::VaviPanelModel::SaveAsCopy::yes)
                      : vavi::VaviPanelEffect::none();
}

void PanelActionPreviewModel::update()
{
    using Case = vavi::VaviPanelAction::Kind::Case;
    const std::optional<vavi::VaviPanelAction> action =
        followed() ? followed()->actions().selectedAction() : std::nullopt;
    m_hasAction = action.has_value();
    m_makesText = action && (action->kind.kind() == Case::transform || action->kind.kind() == Case::colour);
    m_badgeTitle = m_makesText ? action->title + u" · preview"_s : QString();
    // The model's result is read only for an action that makes text: another action's result
    // would be stale.
    m_result = m_makesText ? followed()->actions().actionPreview() : std::nullopt;
    if (m_result) {
        m_primaryTitle = panelReturnVerb(followed()->engine()) == PanelReturnVerb::paste ? u"Paste Result"_s
                                                                                      : u"Copy Result"_s;
        const std::optional<vavi::VaviItem> &copy = followed()->actions().actionItem();
        const QString before = copy ? copy->plainText() : QString();
        if (before != m_countedBefore || m_result != m_countedResult) {
            m_summary = summary(before, *m_result, QLocale());
            m_countedBefore = before;
            m_countedResult = m_result;
        }
    } else {
        m_primaryTitle = action ? viewText(action->title) : QString();
        m_summary = {};
        m_countedResult.reset();
    }
    Q_EMIT changed();
}

} // namespace app
