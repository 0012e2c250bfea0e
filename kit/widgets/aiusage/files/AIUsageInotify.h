#pragma once

#include <QByteArrayView>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace kit {

// One inotify descriptor of a usage watch, read on the thread that made it whenever the kernel
// has events, each event handed on decoded. Closed with the object.
class AIUsageInotify {
public:
    struct Event {
        int watch = -1;
        quint32 mask = 0;
        // The entry's name inside a watched folder; empty for an event on the watched item.
        QString name;
    };
    using Handler = std::function<void(const Event &event)>;

    // `context` owns the notifier; the handlers run on its thread: `handler` for each event,
    // then `afterRead` once for all the events of one read, when given.
    AIUsageInotify(QObject *context, Handler handler, std::function<void()> afterRead = {});
    ~AIUsageInotify();
    AIUsageInotify(const AIUsageInotify &) = delete;
    AIUsageInotify &operator=(const AIUsageInotify &) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // A watch descriptor, or -1 with errno set.
    int add(const QString &path, quint32 mask);
    void remove(int watch);
    // Reads and hands on every event the kernel holds now.
    void readPending();
    // Decodes raw event bytes as the kernel writes them; a cut-off event at the end is dropped.
    void feed(QByteArrayView bytes);

private:
    int m_fd = -1;
    Handler m_handler;
    std::function<void()> m_afterRead;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace kit
