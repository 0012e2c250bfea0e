/*
 * Holds the part of a shared document that does not depend on its value type: paths, announcements
 * and revision counting. Posting and recognising a change both use the folder's key for the name,
 * so objects on the same document know each other's announcements.
 */
#include "kit/documents/common/SharedDocumentBase.h"

#include "kit/documents/common/SharedDocuments.h"

#include <limits>

namespace kit {

SharedDocumentBase::SharedDocumentBase(const SharedFolder &folder, const QString &name, NotificationCenter &center,
                                       const Clock &clock)
    : m_folder(folder), m_name(name), m_center(center), m_clock(clock)
{
    static_cast<void>(m_folder.ensureExists());
    const QString path = m_folder.path();
    m_url = SharedDocuments::documentPath(path, name);
    m_lockURL = SharedDocuments::lockPath(path, name);
}

bool SharedDocumentBase::isAnnouncementForThis(const std::optional<QString> &object) const
{
    return object && *object == m_folder.documentKey(m_name);
}

void SharedDocumentBase::announce()
{
    m_center.post(QString(SharedDocuments::changedNotification), m_folder.documentKey(m_name));
}

qint64 SharedDocumentBase::nextRevision(qint64 revision)
{
    // Restarts at 1, since 0 means no revision yet.
    return revision == std::numeric_limits<qint64>::max() ? 1 : revision + 1;
}

} // namespace kit
