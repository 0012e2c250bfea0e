/*
 * Keeps a snapshot of the pinboard named by the library's section and announces it only when it
 * differs. Signals from the view model and its engine all lead to `refresh`, which reads the board
 * and its count again and compares them with the stored ones. Whether the editor is open is not
 * stored: `editing` compares the current board with the UI state on each call, so its change
 * signal comes both from that state and from a change of board. The model, actions and UI state
 * are held weakly and may be set in any order, so each use tests them first.
 */
#include "app/library/pinboard/PinboardPageModel.h"

#include "app/library/state/LibraryActions.h"
#include "app/library/state/LibraryUIState.h"
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"
#include "core/texts/VaviPanelText.h"

using namespace Qt::StringLiterals;

namespace app {

PinboardPageModel::PinboardPageModel(QObject *parent) : QObject(parent) {}

QObject *PinboardPageModel::modelObject() const
{
    return m_model.data();
}

void PinboardPageModel::setModelObject(QObject *model)
{
    auto *viewModel = qobject_cast<vavi::VaviLibraryViewModel *>(model);
    if (viewModel == m_model)
        return;
    // A replaced view model may live on, and without this its signals and its engine's would go on
    // refreshing the page.
    for (const QMetaObject::Connection &each : {m_section, m_boards, m_history})
        disconnect(each);
    m_model = viewModel;
    if (m_model) {
        vavi::VaviEngine &engine = m_model->engine();
        m_section = connect(m_model, &vavi::VaviLibraryViewModel::sectionChanged, this, &PinboardPageModel::refresh);
        m_boards = connect(&engine, &vavi::VaviEngine::pinboardsChanged, this, &PinboardPageModel::refresh);
        m_history = connect(&engine, &vavi::VaviEngine::historyChanged, this, &PinboardPageModel::refresh);
    }
    Q_EMIT modelChanged();
    // The new model has not signalled anything yet, so its board is read here; with no model this
    // empties the snapshot.
    refresh();
}

QObject *PinboardPageModel::actionsObject() const
{
    return m_actions.data();
}

void PinboardPageModel::setActionsObject(QObject *actions)
{
    auto *given = qobject_cast<LibraryActions *>(actions);
    if (given == m_actions)
        return;
    m_actions = given;
    Q_EMIT actionsChanged();
}

QObject *PinboardPageModel::uiObject() const
{
    return m_ui.data();
}

void PinboardPageModel::setUiObject(QObject *ui)
{
    auto *given = qobject_cast<LibraryUIState *>(ui);
    if (given == m_ui)
        return;
    disconnect(m_edited);
    m_ui = given;
    if (m_ui)
        m_edited = connect(m_ui, &LibraryUIState::editingBoardChanged, this, &PinboardPageModel::editingChanged);
    Q_EMIT uiChanged();
    // The answer of `editing` depends on which UI state is asked, so a new one may change it
    // without any signal of its own.
    Q_EMIT editingChanged();
}

bool PinboardPageModel::editing() const
{
    const std::optional<vavi::Pinboard> board = m_model ? m_model->currentPinboard() : std::nullopt;
    return board && m_ui && m_ui->editingBoard() == board->id;
}

void PinboardPageModel::edit()
{
    if (const std::optional<vavi::Pinboard> board = m_model ? m_model->currentPinboard() : std::nullopt; board && m_ui)
        m_ui->setEditingBoard(board->id);
}

void PinboardPageModel::stopEditing()
{
    // Tested first so that closing this page's editor leaves another board's editing alone; a true
    // answer also means `m_ui` is set.
    if (editing())
        m_ui->setEditingBoard(std::nullopt);
}

void PinboardPageModel::refresh()
{
    const std::optional<vavi::Pinboard> board = m_model ? m_model->currentPinboard() : std::nullopt;
    QVariantMap shown;
    qint64 count = 0;
    if (board) {
        shown = {
            {u"id"_s, board->id.toString(QUuid::WithoutBraces).toUpper()},
            {u"name"_s, board->name},
            {u"color"_s, board->color},
            {u"symbol"_s, board->symbol},
        };
        count = m_model->engine().boards().itemsIn(board->id).size();
    }
    // A history change that leaves this board's fields and count as they were ends here, without
    // waking the bindings.
    if (shown == m_board && count == m_count)
        return;
    // Going from a board of 3 copies to 4 sends only `boardChanged`; going to another board, or to
    // a section that is no board, also changes the id and so the answer of `editing`.
    const bool otherBoard = shown.value(u"id"_s) != m_board.value(u"id"_s);
    m_board = shown;
    m_count = count;
    Q_EMIT boardChanged();
    if (otherBoard)
        Q_EMIT editingChanged();
}

QString PinboardPageModel::subtitle() const
{
    if (!m_model)
        return {};
    return vavi::VaviPanelText::countText(m_count, vavi::VaviFilter::all, m_model->locale())
        + u" \u00B7 kept forever \u00B7 drag to reorder or onto another board"_s;
}

void PinboardPageModel::pasteAsStack() const
{
    const std::optional<vavi::Pinboard> board = m_model ? m_model->currentPinboard() : std::nullopt;
    if (board && m_actions && m_actions->closures().pasteAsStack)
        m_actions->closures().pasteAsStack(*board);
}

} // namespace app
