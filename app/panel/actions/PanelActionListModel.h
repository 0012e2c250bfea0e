#pragma once

#include "app/panel/list/PanelModelBinding.h"
#include "core/models/panel/VaviPanelEffect.h"

#include <QIdentityProxyModel>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vavi {
class VaviPanelModel;
} // namespace vavi

namespace app {

// The panel's action list as its view reads it: the panel model's visible actions with where a
// section header goes, which row is selected and how its icon and trailing text look, plus the
// message of an empty list. Clicks come back here and go to the panel model; the view scrolls
// where `showRequested` asks. Made by the view itself over the model it is given (`panelModel`,
// a VaviPanelModel). Main thread only.
class PanelActionListModel : public QIdentityProxyModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *panelModel READ panelModel WRITE setPanelModel NOTIFY panelModelChanged)
    // Empty while there are actions.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)

public:
    enum Role {
        // A section header goes before this row: it is the first, or its section differs from
        // the one of the row before.
        showsHeaderRole = Qt::UserRole + 64,
        selectedRole,
        // The icon's colour by name: "onAccent", "destructive" or "secondary".
        iconToneRole,
        // The glyph's point size: 11 for fewer than three characters, else 9.
        glyphSizeRole,
        // The example text, else the shortcut's caption as a Linux user reads it, else empty.
        trailingRole,
        trailingIsExampleRole,
    };

    explicit PanelActionListModel(QObject *parent = nullptr);

    QObject *panelModel() const;
    void setPanelModel(QObject *model);
    const QString &emptyText() const { return m_emptyText; }

    // "No actions match “…”" around the query as typed.
    static QString emptyMessage(const QString &actionQuery);
    // 11 for a glyph of fewer than three characters (grapheme clusters), else 9.
    static int glyphSize(const QString &glyph);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // A click on row `row`: it becomes the selected action.
    Q_INVOKABLE void select(int row);
    // The second click of a double click: row `row` becomes the selected action and runs,
    // without keeping a new copy. The effect is answered, not sent: running may close the list
    // and its view with it, so the caller hands the effect on.
    Q_INVOKABLE vavi::VaviPanelEffect run(int row);

Q_SIGNALS:
    void panelModelChanged();
    void emptyTextChanged();
    // Scroll just far enough to show row `row`, without animation. Never for the selection
    // the list opens with, and never when the selection is emptied.
    void showRequested(int row);

private:
    void followSelection();
    void updateEmptyText();
    void announceAll(const QList<int> &roles);
    std::optional<int> rowOf(const QString &actionID) const;

    PanelModelBinding m_binding;
    // The followed model, none before one is given.
    vavi::VaviPanelModel *followed() const { return m_binding.model(); }
    QString m_emptyText;
    std::optional<QString> m_shownSelection;
    bool m_scrollQueued = false;
};

} // namespace app
