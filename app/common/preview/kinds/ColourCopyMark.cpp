#include "app/common/preview/kinds/ColourCopyMark.h"

namespace app {

ColourCopyMark::ColourCopyMark(Write write, kit::Scheduler *scheduler, QObject *parent)
    : QObject(parent), m_write(std::move(write)), m_scheduler(scheduler)
{
}

void ColourCopyMark::press(const QString &format, const QString &value)
{
    // A mark over a write that failed would tell the user the value is there when it is not.
    if (!m_write || !m_write(value))
        return;
    setCopied(format);
    if (m_scheduler) {
        m_scheduler->after(showsFor, this, [this, format] {
            if (m_copied == format)
                setCopied(QString());
        }).detach();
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
