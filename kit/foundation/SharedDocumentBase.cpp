#include "kit/foundation/SharedDocumentBase.h"

#include "kit/foundation/SharedDocuments.h"

#include <limits>

namespace kit {

SharedDocumentBase::SharedDocumentBase(const QString &name, NotificationCenter &center)
    : m_name(name), m_center(center)
{
    const QString folder = SharedDocuments::folder();
    m_url = SharedDocuments::documentPath(folder, name);
    m_lockURL = SharedDocuments::lockPath(folder, name);
}

bool SharedDocumentBase::isAnnouncementForThis(const std::optional<QString> &object) const
{
    return object && *object == SharedDocuments::documentKey(m_name);
}

void SharedDocumentBase::announce()
{
    m_center.post(QString(SharedDocuments::changedNotification), SharedDocuments::documentKey(m_name));
}

qint64 SharedDocumentBase::nextRevision(qint64 revision)
{
    return revision == std::numeric_limits<qint64>::max() ? 1 : revision + 1;
}

} // namespace kit
