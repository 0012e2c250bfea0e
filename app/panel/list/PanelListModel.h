#pragma once

#include "app/common/drag/CopyDrag.h"
#include "core/models/panel/VaviPanelRowList.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/analysis/search/VaviTimeWord.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/Date.h"

#include <QIdentityProxyModel>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQuickItem;

namespace vavi {
class VaviEngine;
class VaviPanelModel;
} // namespace vavi

namespace app {

// The panel's result list as its view reads it: the panel model's rows with what each row
// draws (detail line, picture, selection, stack number, hover, trailing element, background),
// the values all rows share (marks, stacking) and the hint under the last row. It also holds
// the list's one piece of state, the hovered copy, and turns pointer actions on a row into
// the panel's calls. Main thread only; the panel model must outlive it.
class PanelListModel final : public QIdentityProxyModel {
    Q_OBJECT
    QML_NAMED_ELEMENT(PanelListModel)
    QML_UNCREATABLE("made by the panel")
    Q_PROPERTY(QStringList marks READ marks NOTIFY marksChanged)
    Q_PROPERTY(bool stacking READ stacking NOTIFY stackingChanged)
    // Empty when there is no hint.
    Q_PROPERTY(QString pasteHint READ pasteHintText NOTIFY pasteHintChanged)
    Q_PROPERTY(QString hoveredID READ hoveredID NOTIFY hoveredIDChanged)

public:
    enum Role {
        detailRole = vavi::VaviPanelRowList::numberRole + 64,
        sensitiveRole,
        appIDRole,
        showsGlyphRole,
        pictureRole,
        selectedRole,
        stackNumberRole, // undefined when the copy is not stacked
        hoveredRole,
        onAccentRole,
        trailingRole,   // PanelRowLook::Trailing by case name
        backgroundRole, // PanelRowLook::Background by case name
        titleFontRole,  // PanelRowLook::TitleFont by case name
    };

    // What the hint is made of.
    struct HintFacts {
        bool stacking = false;
        QString query;
        std::optional<vavi::VaviTimeWord> timeWord;
        qsizetype results = 0;
        vavi::VaviFilter filter = vavi::VaviFilter::all;
    };
    // The line under the last row while a search has 1 to 9 results and no stack is built:
    // "3 copies from yesterday · Ctrl+1–3 to paste".
    static std::optional<QString> pasteHint(const HintFacts &facts, const QLocale &locale);

    PanelListModel(vavi::VaviPanelModel &model, vavi::VaviEngine &engine, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Reads the clock again and, when an age line given to a view ("Just now", "20 min") may
    // read differently by now, tells the views that every row's may. The panel calls it at
    // each show.
    void refreshAges();

    const QStringList &marks() const { return m_marks; }
    bool stacking() const { return m_stacking; }
    const std::optional<QString> &pasteHint() const { return m_pasteHint; }
    QString pasteHintText() const { return m_pasteHint.value_or(QString()); }
    QString hoveredID() const;

    // The pointer entered or left row `row`. Leaving clears the hover only while it is still
    // that row's, so leaving A after entering B keeps B hovered.
    Q_INVOKABLE void hoverEntered(int row);
    Q_INVOKABLE void hoverLeft(int row);
    // A click on a row (`clickCount` 2 for the second click of a double click). With Ctrl the
    // copy goes into the paste stack or out of it and the selection stays; otherwise the copy
    // is selected, and the second click of a double click pastes it.
    Q_INVOKABLE void click(int row, int modifiers, int clickCount);
    // The copy button of a row: copies that row's copy, selected or not.
    Q_INVOKABLE void copy(int row);
    // A press on a row, which may become a drag; a drag of it once moved; the press ended.
    Q_INVOKABLE void pressed(int row);
    Q_INVOKABLE void dragged(int row, QQuickItem *source);
    Q_INVOKABLE void released();

    CopyDrag &drag() { return m_drag; }
    // The copy of row `row`; none for a header or a row out of range.
    std::optional<vavi::VaviItem> itemAt(int row) const;

Q_SIGNALS:
    void marksChanged();
    void stackingChanged();
    void pasteHintChanged();
    void hoveredIDChanged();
    // Asks the view to scroll, never for the first values and never animated: just far enough
    // to show row `row` (the selection moved), or to the first row, header included (the
    // search or the filter changed).
    void showRequested(int row);
    void topRequested();
    // The panel carries these out through the panel model: a Ctrl-click on a copy, the paste
    // of a double click (plain form unset), a copy button.
    void commandClicked(const QUuid &id);
    void pasteRequested(const vavi::VaviItem &item);
    void copyRequested(const vavi::VaviItem &item);

private:
    const vavi::VaviPanelRowList &rowList() const;
    std::optional<int> rowOf(const QUuid &id) const;
    // Announces that the roles of every row may have changed.
    void announce(const QList<int> &roles);
    void announceRow(std::optional<int> row, const QList<int> &roles);
    void setHovered(std::optional<QUuid> id);
    void updateShared();
    void followSelection();
    void scheduleTop();
    void scheduleScroll();

    vavi::VaviPanelModel &m_model;
    vavi::VaviEngine &m_engine;
    CopyDrag m_drag;
    std::optional<QUuid> m_hovered;
    QStringList m_marks;
    bool m_stacking = false;
    bool m_showsAppIcons = true;
    std::optional<QString> m_pasteHint;
    bool m_topPending = false;
    bool m_showPending = false;
    bool m_scrollQueued = false;
    // The moment the rows' ages are measured against, taken once per change of the rows.
    kit::Date m_now;
    // The first moment an age line given out since the last announcement may read otherwise;
    // none while none was given. Asked on every keystroke, so the lines are not worked out
    // again each time to learn that they read the same.
    mutable std::optional<kit::Date> m_agesHoldUntil;
};

} // namespace app
