/*
 * Reads the board, gives the front away and opens the panel after a wait.
 */
#include "app/library/window/LibraryStackPaste.h"

namespace app {

LibraryStackPaste::LibraryStackPaste(Services services, QObject *parent)
    : QObject(parent), m_services(std::move(services))
{
}

void LibraryStackPaste::paste(const vavi::Pinboard &board)
{
    const QList<QUuid> ids = m_services.boardItems(board.id);
    if (ids.isEmpty())
        return;
    if (const std::optional<vavi::VaviTargetApp> target = m_services.target())
        m_services.activate(*target);
    else
        m_services.hideOurWindows();
    // The ids are those read before the wait; a copy added to the board meanwhile is left out.
    m_opening = m_services.scheduler.after(delay, this, [this, ids] {
        // Has to come before the ids, since opening empties the stack.
        m_services.showPanel();
        for (const QUuid &id : ids)
            m_services.addToStack(id);
    });
}

} // namespace app
