#include "app/panel/preview/ColourCopyMark.h"

#include <QTimer>

#include <cmath>

namespace app {

ColourCopyMark::ColourCopyMark(Write write, After after, QObject *parent)
    : QObject(parent), m_write(std::move(write)), m_after(std::move(after))
{
}

ColourCopyMark::After ColourCopyMark::eventLoop()
{
    return [](double seconds, QObject *context, std::function<void()> work) {
        QTimer::singleShot(int(std::lround(seconds * 1000)), Qt::PreciseTimer, context, std::move(work));
    };
}

void ColourCopyMark::press(const QString &format, const QString &value)
{
    // A mark over a write that failed would tell the user the value is there when it is not.
    if (!m_write || !m_write(value))
        return;
    setCopied(format);
    if (m_after) {
        m_after(showsFor, this, [this, format] {
            if (m_copied == format)
                setCopied(QString());
        });
    }
}

void ColourCopyMark::setCopied(const QString &format)
{
    if (m_copied == format)
        return;
    m_copied = format;
    Q_EMIT copiedChanged();
}

} // namespace app
