#pragma once

#include "kit/foundation/Clock.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/documents/common/SharedFolder.h"

#include <QObject>
#include <QString>

#include <optional>

namespace kit {

// What every shared document object has whatever its value type: its name and files, the
// revision its value came from, and the signals that publish its value to the views.
// SharedDocument<T> is the only class built on it.
class SharedDocumentBase : public QObject {
    Q_OBJECT
public:
    const QString &name() const { return m_name; }
    // The document file and its lock file, fixed when the object is made.
    const QString &url() const { return m_url; }
    const QString &lockURL() const { return m_lockURL; }
    // The revision of the file the value last came from or went to; 0 before any.
    qint64 revision() const { return m_revision; }

Q_SIGNALS:
    void valueAboutToChange();
    void valueChanged();

protected:
    // Creates the shared folder when missing; a folder that cannot be made shows up as failed
    // reads and writes of the document.
    SharedDocumentBase(const SharedFolder &folder, const QString &name, NotificationCenter &center,
                       const Clock &clock);

    // True when a change notification's object names this document in its folder's namespace.
    bool isAnnouncementForThis(const std::optional<QString> &object) const;
    void announce();
    NotificationCenter &center() { return m_center; }
    const Clock &clock() const { return m_clock; }

    // The revision after `revision`. A file can hold any number; past the largest one the
    // count starts over, which other processes take for a new file.
    static qint64 nextRevision(qint64 revision);

    qint64 m_revision = 0;

private:
    SharedFolder m_folder;
    QString m_name;
    QString m_url;
    QString m_lockURL;
    NotificationCenter &m_center;
    const Clock &m_clock;
};

} // namespace kit
