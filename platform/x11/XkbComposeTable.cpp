#include "platform/x11/XkbComposeTable.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatforminputcontext.h>
#include <qpa/qplatformintegration.h>

namespace platform {

namespace {

// X's keysym of the left Shift key.
constexpr quint32 shiftLeftKeysym = 0xffe1;

} // namespace

void XkbComposeTable::load()
{
    QPlatformIntegration *integration = QGuiApplicationPrivate::platformIntegration();
    QPlatformInputContext *context = integration ? integration->inputContext() : nullptr;
    // Another input context (an input method's) would pass the press on to its daemon.
    if (!context || qstrcmp(context->metaObject()->className(), "QComposeInputContext") != 0)
        return;
    // The context reads its table only for a press while the focused object takes text.
    if (!context->inputMethodAccepted())
        return;
    const QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier, 0, shiftLeftKeysym, 0);
    context->filterEvent(&shift);
}

} // namespace platform
