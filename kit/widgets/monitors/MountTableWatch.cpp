#include "kit/widgets/monitors/MountTableWatch.h"

#include <QFile>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

namespace kit {

MountTableWatch::MountTableWatch(const QString &mountInfo, QObject *parent) : QObject(parent)
{
    m_descriptor = ::open(QFile::encodeName(mountInfo).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_descriptor < 0)
        return;
    m_notifier = new QSocketNotifier(m_descriptor, QSocketNotifier::Exception, this);
    // The kernel marks the file at each change of the namespace's mounts and clears the mark
    // with the poll that reports it, so the table itself need not be read here.
    connect(m_notifier, &QSocketNotifier::activated, this, &MountTableWatch::changed);
}

MountTableWatch::~MountTableWatch()
{
    delete m_notifier;
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

} // namespace kit
