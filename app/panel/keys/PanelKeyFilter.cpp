#include "app/panel/keys/PanelKeyFilter.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

namespace app {

PanelKeyFilter::PanelKeyFilter(Classify classify, PanelHost::KeyHandler handler, QObject *parent)
    : QObject(parent), m_classify(std::move(classify)), m_handler(std::move(handler))
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->installEventFilter(this);
}

PanelKeyFilter::~PanelKeyFilter()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool PanelKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    // A key reaches its window first and is then handed on to the items inside it; the window's
    // turn is the one to take, so that each key is routed once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType())
        return false;
    const auto *window = static_cast<const QWindow *>(watched);
    return m_handler(KeyTranslator::eventOf(*static_cast<const QKeyEvent *>(event)), m_classify(window));
}

} // namespace app
