#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace kit {

// Hears the kernel's word that the mount table changed: /proc/self/mountinfo turns "priority
// readable" after every mount and unmount in this process's namespace. Each change is one
// `changed` signal on the thread that made the watch; a file that cannot be opened gives none.
class MountTableWatch final : public QObject {
    Q_OBJECT
public:
    explicit MountTableWatch(const QString &mountInfo = QStringLiteral("/proc/self/mountinfo"), QObject *parent = nullptr);
    ~MountTableWatch() override;

    bool isWatching() const { return m_notifier != nullptr; }

Q_SIGNALS:
    void changed();

private:
    int m_descriptor = -1;
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace kit
