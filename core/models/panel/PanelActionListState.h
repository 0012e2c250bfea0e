#pragma once

#include "core/capture/VaviPayload.h"
#include "core/models/VaviActionCategory.h"
#include "core/models/panel/SaveAsCopy.h"
#include "core/models/panel/VaviPanelAction.h"
#include "core/models/panel/VaviPanelActionList.h"
#include "core/models/panel/VaviPanelEffect.h"
#include "core/models/panel/VaviPanelMode.h"
#include "core/models/panel/PanelKeepSelection.h"
#include "core/models/panel/PanelNoticeFade.h"
#include "core/records/VaviItem.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace vavi {

class VaviEngine;

// The action list of one copy in the panel: the copy it was opened for, the tab and the words
// that narrow the catalogue, the selected action and its result's preview, and running an
// action. The list follows the engine: a rename or an edit made elsewhere shows at once, a copy
// deleted elsewhere closes it. Main thread only; the engine must outlive it.
//
// Each property announces every set, also of an equal value; a set rebuilds the list or the
// preview only when the value changed.
class PanelActionListState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(vavi::VaviPanelMode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(QString actionQuery READ actionQuery WRITE setActionQuery NOTIFY actionQueryChanged)
    Q_PROPERTY(vavi::VaviActionCategory actionCategory READ actionCategory WRITE setActionCategory NOTIFY
                   actionCategoryChanged)
    Q_PROPERTY(QList<vavi::VaviPanelAction> actions READ actions NOTIFY actionsChanged)
    Q_PROPERTY(std::optional<QString> selectedActionID READ selectedActionID WRITE setSelectedActionID NOTIFY
                   selectedActionIDChanged)
    Q_PROPERTY(std::optional<vavi::VaviItem> actionItem READ actionItem NOTIFY actionItemChanged)
    Q_PROPERTY(std::optional<QString> actionPreview READ actionPreview NOTIFY actionPreviewChanged)
    // The actions as a list model, for the views' list view.
    Q_PROPERTY(QAbstractListModel *actionList READ actionList CONSTANT)

public:
    using Effect = VaviPanelEffect;

    // Whether a transform's result is kept as a new copy instead of pasted.
    using SaveAsCopy = PanelSaveAsCopy;

    // What running an action hands to the panel: the operations its list of copies runs too.
    struct Outlets {
        std::function<Effect(const VaviItem &item, std::optional<VaviPayload::Form> form)> paste;
        std::function<Effect(const VaviItem &item)> copy;
        std::function<Effect(const QString &text)> pasteText;
        std::function<void(const QUuid &id)> addToStack;
        // Pins or unpins the copy and says which.
        std::function<void(const VaviItem &item)> togglePin;
        // Deletes the copy everywhere.
        std::function<void(const VaviItem &item)> remove;
        // A result kept as a new copy: the panel lists it and selects it.
        std::function<void(const QUuid &id)> showAdded;
        PanelSay say;
        // The name of the application a copy is pasted into; none when nothing is in front.
        std::function<std::optional<QString>()> targetName;
    };

    PanelActionListState(VaviEngine &engine, Outlets outlets, QObject *parent = nullptr);

    // Published state.
    VaviPanelMode mode() const { return m_mode; }
    const QString &actionQuery() const { return m_actionQuery; }
    void setActionQuery(const QString &actionQuery);
    VaviActionCategory actionCategory() const { return m_actionCategory; }
    void setActionCategory(VaviActionCategory category);
    const QList<VaviPanelAction> &actions() const { return m_actions; }
    const std::optional<QString> &selectedActionID() const { return m_selectedActionID; }
    void setSelectedActionID(const std::optional<QString> &id);
    const std::optional<VaviItem> &actionItem() const { return m_actionItem; }
    const std::optional<QString> &actionPreview() const { return m_actionPreview; }
    // The actions as a list model, for the views' list view.
    QAbstractListModel *actionList() { return &m_actionList; }
    // The whole catalogue for the action item, before the tab and the words narrow it.
    const QList<VaviPanelAction> &allActions() const { return m_allActions; }

    // Lists the actions of `item` and enters actions mode; nothing without one.
    void open(std::optional<VaviItem> item);
    // Rebuilds the list of the action item and settles the selected action; leaves actions mode
    // when the engine no longer holds the item.
    void refresh(PanelKeepSelection keep);
    // Leaves actions mode and empties its state; publishes nothing when already left.
    void close();
    // The selected transform's or colour conversion's result for the action item.
    void refreshPreview();

    // Moves the selected action by -1 or +1, without wrapping.
    void moveSelection(int delta);
    std::optional<VaviPanelAction> selectedAction() const;
    // Runs the selected action; only an action that makes a text can be saved as a copy.
    Effect runSelected(SaveAsCopy save);
    // Runs one kind of action on the action item, looked up afresh, and leaves actions mode.
    Effect run(const VaviPanelAction::Kind &kind, SaveAsCopy save);
    // "1 action", "12 transforms".
    QString countLabel() const;

Q_SIGNALS:
    void modeChanged();
    void actionQueryChanged();
    void actionCategoryChanged();
    void actionsChanged();
    void selectedActionIDChanged();
    void actionItemChanged();
    void actionPreviewChanged();

private:
    void setMode(VaviPanelMode mode);
    void setActions(QList<VaviPanelAction> actions);
    void setActionItem(std::optional<VaviItem> item);
    void setActionPreview(std::optional<QString> preview);
    // A made text pasted, or kept as a new copy.
    Effect runMadeText(const VaviPanelAction::Kind &kind, const VaviItem &item, SaveAsCopy save);
    Effect addToPinboard(const std::optional<QUuid> &boardID, const VaviItem &item);

    // Published, in this order.
    VaviPanelMode m_mode = VaviPanelMode::browse;
    QString m_actionQuery;
    VaviActionCategory m_actionCategory = VaviActionCategory::all;
    QList<VaviPanelAction> m_actions;
    std::optional<QString> m_selectedActionID;
    std::optional<VaviItem> m_actionItem;
    std::optional<QString> m_actionPreview;

    VaviEngine &m_engine;
    Outlets m_outlets;
    QList<VaviPanelAction> m_allActions;
    VaviPanelActionList m_actionList;
};

} // namespace vavi
