#include "app/panel/actions/PanelActionListModel.h"

#include "app/common/ViewText.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/VaviPanelActionList.h"
#include "core/models/panel/VaviPanelModel.h"
#include "kit/foundation/Graphemes.h"

using namespace Qt::StringLiterals;
using vavi::VaviPanelActionList;

namespace app {

namespace {

const QList<int> selectionRoles{PanelActionListModel::selectedRole, PanelActionListModel::iconToneRole};

} // namespace

PanelActionListModel::PanelActionListModel(QObject *parent) : QIdentityProxyModel(parent)
{
    // A row's header depends on the row before it, so every change of the rows may move one.
    const auto headersMayMove = [this] { announceAll({showsHeaderRole}); };
    connect(this, &QAbstractItemModel::rowsInserted, this, headersMayMove);
    connect(this, &QAbstractItemModel::rowsRemoved, this, headersMayMove);
    connect(this, &QAbstractItemModel::rowsInserted, this, &PanelActionListModel::updateEmptyText);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &PanelActionListModel::updateEmptyText);
    connect(this, &QAbstractItemModel::modelReset, this, &PanelActionListModel::updateEmptyText);
}

QObject *PanelActionListModel::panelModel() const
{
    return m_binding.model();
}

void PanelActionListModel::setPanelModel(QObject *model)
{
    if (!m_binding.set(model, this))
        return;
    vavi::VaviPanelModel *panel = m_binding.model();
    setSourceModel(panel ? panel->actions().actionList() : nullptr);
    m_shownSelection = panel ? panel->actions().selectedActionID() : std::nullopt;
    if (panel) {
        using Actions = vavi::PanelActionListState;
        connect(&panel->actions(), &Actions::selectedActionIDChanged, this, &PanelActionListModel::followSelection);
        connect(&panel->actions(), &Actions::actionQueryChanged, this, &PanelActionListModel::updateEmptyText);
    }
    updateEmptyText();
    Q_EMIT panelModelChanged();
}

QString PanelActionListModel::emptyMessage(const QString &actionQuery)
{
    return u"No actions match \u201C"_s + actionQuery + u"\u201D"_s;
}

int PanelActionListModel::glyphSize(const QString &glyph)
{
    return kit::graphemeCount(glyph) < 3 ? 11 : 9;
}

QVariant PanelActionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto source = [&](int sourceRole) { return QIdentityProxyModel::data(index, sourceRole); };
    switch (role) {
    case showsHeaderRole: {
        if (index.row() == 0)
            return true;
        const QModelIndex before = this->index(index.row() - 1, 0);
        return QIdentityProxyModel::data(before, VaviPanelActionList::sectionRole) !=
               source(VaviPanelActionList::sectionRole);
    }
    case selectedRole:
        return followed() &&
               followed()->actions().selectedActionID() == source(VaviPanelActionList::actionIDRole).toString();
    case iconToneRole:
        if (data(index, selectedRole).toBool())
            return u"onAccent"_s;
        return source(VaviPanelActionList::isDestructiveRole).toBool() ? u"destructive"_s : u"secondary"_s;
    case glyphSizeRole:
        return glyphSize(source(VaviPanelActionList::glyphRole).toString());
    case trailingRole: {
        const QVariant example = source(VaviPanelActionList::exampleRole);
        if (example.isValid())
            return example;
        const QVariant shortcut = source(VaviPanelActionList::shortcutRole);
        return shortcut.isValid() ? viewText(shortcut.toString()) : QString();
    }
    case VaviPanelActionList::titleRole:
        return viewText(source(VaviPanelActionList::titleRole).toString());
    case trailingIsExampleRole:
        return source(VaviPanelActionList::exampleRole).isValid();
    default:
        return QIdentityProxyModel::data(index, role);
    }
}

QHash<int, QByteArray> PanelActionListModel::roleNames() const
{
    QHash<int, QByteArray> names = sourceModel() ? sourceModel()->roleNames() : QHash<int, QByteArray>();
    names.insert({
        {showsHeaderRole, "showsHeader"_ba},
        {selectedRole, "selected"_ba},
        {iconToneRole, "iconTone"_ba},
        {glyphSizeRole, "glyphSize"_ba},
        {trailingRole, "trailing"_ba},
        {trailingIsExampleRole, "trailingIsExample"_ba},
    });
    return names;
}

void PanelActionListModel::select(int row)
{
    if (followed() && row >= 0 && row < rowCount())
        followed()->actions().setSelectedActionID(data(index(row, 0), VaviPanelActionList::actionIDRole).toString());
}

vavi::VaviPanelEffect PanelActionListModel::run(int row)
{
    if (!followed() || row < 0 || row >= rowCount())
        return vavi::VaviPanelEffect::none();
    select(row);
    return followed()->actions().runSelected(vavi::VaviPanelModel::SaveAsCopy::no);
}

void PanelActionListModel::followSelection()
{
    announceAll(selectionRoles);
    const std::optional<QString> selected = followed() ? followed()->actions().selectedActionID() : std::nullopt;
    const bool moved = selected && selected != m_shownSelection;
    m_shownSelection = selected;
    if (!moved || m_scrollQueued)
        return;
    // The model may still be rebuilding its rows when it names the selection; the row is looked
    // up once it has settled.
    m_scrollQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_scrollQueued = false;
            if (!m_shownSelection)
                return;
            if (const std::optional<int> row = rowOf(*m_shownSelection))
                Q_EMIT showRequested(*row);
        },
        Qt::QueuedConnection);
}

void PanelActionListModel::updateEmptyText()
{
    const QString text = followed() && rowCount() == 0 ? emptyMessage(followed()->actions().actionQuery()) : QString();
    if (text == m_emptyText)
        return;
    m_emptyText = text;
    Q_EMIT emptyTextChanged();
}

void PanelActionListModel::announceAll(const QList<int> &roles)
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), roles);
}

std::optional<int> PanelActionListModel::rowOf(const QString &actionID) const
{
    for (int row = 0; row < rowCount(); ++row) {
        if (data(index(row, 0), VaviPanelActionList::actionIDRole).toString() == actionID)
            return row;
    }
    return std::nullopt;
}

} // namespace app
