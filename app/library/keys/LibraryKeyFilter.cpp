#include "app/library/keys/LibraryKeyFilter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace app {

namespace {

// The window an event for `watched` belongs to: the window itself, or the window of an item.
const QWindow *windowOf(QObject *watched)
{
    if (watched->isWindowType())
        return static_cast<const QWindow *>(watched);
    if (const auto *item = qobject_cast<const QQuickItem *>(watched))
        return item->window();
    return nullptr;
}

} // namespace

LibraryKeyFilter::LibraryKeyFilter(Handler wouldTake, Handler handle, QObject *parent)
    : QObject(parent), m_wouldTake(std::move(wouldTake)), m_handle(std::move(handle))
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

LibraryKeyFilter::~LibraryKeyFilter()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool LibraryKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Asked of the focused item before any shortcut: accepting keeps the key for delivery.
        auto *key = static_cast<QKeyEvent *>(event);
        const QWindow *window = windowOf(watched);
        if (!window || !m_wouldTake(KeyTranslator::eventOf(*key), window))
            return false;
        key->accept();
        return true;
    }
    case QEvent::KeyPress:
        // A key reaches its window first and is then handed on to the items inside it; the
        // window's turn is the one to take, so that each key is handled once.
        if (!watched->isWindowType())
            return false;
        return m_handle(KeyTranslator::eventOf(*static_cast<const QKeyEvent *>(event)),
                        static_cast<const QWindow *>(watched));
    default:
        return false;
    }
}

} // namespace app
