#pragma once

#include <QObject>
#include <QUuid>

#include <optional>

namespace app {

// Signals between the library window's views that do not know each other, kept for the whole
// run (closing the window resets nothing). The two counters carry no meaning in their values and
// only ever grow: a view reacts to each increase (the keys ask the search field to take the
// focus, or the detail pane to open its actions). The pinboard ids say which board is renamed in
// place or edited. `gridColumns` is what the card page laid out last, written without a signal
// since nothing redraws for it; the keys read it. Main thread only.
class LibraryUIState final : public QObject {
    Q_OBJECT
    Q_PROPERTY(int focusSearch READ focusSearch NOTIFY focusSearchChanged)
    Q_PROPERTY(int showActions READ showActions NOTIFY showActionsChanged)
    Q_PROPERTY(QUuid renamingBoard READ renamingBoardOrNull WRITE setRenamingBoardUuid NOTIFY renamingBoardChanged)
    Q_PROPERTY(QUuid editingBoard READ editingBoardOrNull WRITE setEditingBoardUuid NOTIFY editingBoardChanged)
    Q_PROPERTY(int gridColumns READ gridColumns WRITE setGridColumns)

public:
    static constexpr int initialGridColumns = 5;

    explicit LibraryUIState(QObject *parent = nullptr) : QObject(parent) {}

    int focusSearch() const { return m_focusSearch; }
    void raiseFocusSearch();
    int showActions() const { return m_showActions; }
    void raiseShowActions();
    const std::optional<QUuid> &renamingBoard() const { return m_renamingBoard; }
    void setRenamingBoard(const std::optional<QUuid> &board);
    const std::optional<QUuid> &editingBoard() const { return m_editingBoard; }
    void setEditingBoard(const std::optional<QUuid> &board);
    int gridColumns() const { return m_gridColumns; }
    void setGridColumns(int columns) { m_gridColumns = columns; }

Q_SIGNALS:
    void focusSearchChanged();
    void showActionsChanged();
    void renamingBoardChanged();
    void editingBoardChanged();

private:
    // A null id from a view means none.
    QUuid renamingBoardOrNull() const { return m_renamingBoard.value_or(QUuid()); }
    void setRenamingBoardUuid(const QUuid &board);
    QUuid editingBoardOrNull() const { return m_editingBoard.value_or(QUuid()); }
    void setEditingBoardUuid(const QUuid &board);

    int m_focusSearch = 0;
    int m_showActions = 0;
    std::optional<QUuid> m_renamingBoard;
    std::optional<QUuid> m_editingBoard;
    int m_gridColumns = initialGridColumns;
};

} // namespace app
