#include "kit/concurrency/Worker.h"

#include <QDeadlineTimer>

#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <vector>

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kit {

namespace {

// Qt gives a thread of the ordinary scheduling class no lower priority than the UI's on Linux:
// only its idle priority means anything there, and that one starves the thread on a busy
// machine. A niceness makes the thread yield to the UI thread while both want a core, as the
// panel's first show does with its thumbnails and icons being read beside it, and still run
// soon on a machine kept busy by others.
constexpr int backgroundNiceness = 10;

// The threads whose owners stopped waiting for them. A QThread must not be deleted while its
// thread runs, and the thread cannot delete its own, so the process keeps them and deletes each
// once it has ended: whenever another is left here, and at the process's end those that have
// ended by then (one still stuck then is left to the process's exit).
class AbandonedThreads {
public:
    static AbandonedThreads &instance()
    {
        static AbandonedThreads threads;
        return threads;
    }

    void keep(std::unique_ptr<QThread> thread)
    {
        const std::lock_guard guard(m_lock);
        std::erase_if(m_threads, [](const std::unique_ptr<QThread> &kept) { return kept->isFinished(); });
        m_threads.push_back(std::move(thread));
    }

    ~AbandonedThreads()
    {
        for (std::unique_ptr<QThread> &thread : m_threads) {
            if (!thread->wait(QDeadlineTimer(0)))
                (void)thread.release();
        }
    }
    AbandonedThreads(const AbandonedThreads &) = delete;
    AbandonedThreads &operator=(const AbandonedThreads &) = delete;

private:
    AbandonedThreads() = default;

    std::mutex m_lock;
    std::vector<std::unique_ptr<QThread>> m_threads;
};

} // namespace

// What the worker and its thread share; the thread holds it too, so it outlives an abandoned
// worker for as long as its thread runs.
struct Worker::Core {
    enum class State : std::uint8_t { running, finishing, dropping };

    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::function<void()>> tasks;
    State state = State::running;
    bool started = false;
    // The owner stopped waiting: whatever the task in hand answers is dropped.
    bool abandoned = false;

    void run(const QString &name, bool yields)
    {
        // The kernel keeps at most 15 characters of a thread name; the end of the name is the
        // telling part.
        pthread_setname_np(pthread_self(), name.right(15).toUtf8().constData());
        // A failure leaves the thread as it was.
        if (yields)
            (void)::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), backgroundNiceness);
        std::unique_lock guard(lock);
        for (;;) {
            wake.wait(guard, [this] { return state != State::running || !tasks.empty(); });
            if (state == State::dropping || tasks.empty())
                return;
            std::function<void()> task = std::move(tasks.front());
            tasks.pop_front();
            guard.unlock();
            task();
            // What the task holds goes before the next one starts, and outside the lock.
            task = nullptr;
            guard.lock();
        }
    }
};

Worker::Worker(QString name, WorkerStop stop, QThread::Priority priority)
    : m_core(std::make_shared<Core>()), m_stop(stop), m_priority(priority)
{
    const bool yields = priority < QThread::NormalPriority;
    m_thread.reset(QThread::create([core = m_core, name, yields] { core->run(name, yields); }));
    m_thread->setObjectName(name);
}

Worker::~Worker()
{
    std::deque<std::function<void()>> dropped;
    bool started = false;
    {
        const std::lock_guard guard(m_core->lock);
        started = m_core->started;
        if (m_stop.rule == WorkerStop::Rule::finish) {
            m_core->state = Core::State::finishing;
        } else {
            m_core->state = Core::State::dropping;
            dropped.swap(m_core->tasks);
        }
    }
    m_core->wake.notify_all();
    // The dropped tasks let go of what they hold here, before the wait.
    dropped.clear();
    if (!started)
        return;
    if (m_stop.rule != WorkerStop::Rule::abandon) {
        m_thread->wait();
        return;
    }
    if (m_thread->wait(QDeadlineTimer(m_stop.patience.count())))
        return;
    {
        const std::lock_guard guard(m_core->lock);
        m_core->abandoned = true;
    }
    AbandonedThreads::instance().keep(std::move(m_thread));
}

void Worker::post(std::function<void()> task)
{
    {
        const std::lock_guard guard(m_core->lock);
        // Once the owner's end has begun, only a running thread takes more: its own tasks may
        // queue work while it finishes, but no thread starts that the end would not wait for.
        const bool takes = m_core->started ? m_core->state != Core::State::dropping
                                           : m_core->state == Core::State::running;
        if (takes) {
            m_core->tasks.push_back(std::move(task));
            if (!m_core->started) {
                m_core->started = true;
                m_thread->start(m_priority);
            }
        }
    }
    m_core->wake.notify_one();
    // A dropped task, if any, lets go of what it holds here, outside the lock.
}

void Worker::postAndWait(const std::function<void()> &task)
{
    std::promise<void> done;
    post([&] {
        task();
        done.set_value();
    });
    done.get_future().wait();
}

void Worker::replyUnlessAbandoned(Core &core, const std::function<void()> &post)
{
    const std::lock_guard guard(core.lock);
    if (!core.abandoned)
        post();
}

} // namespace kit
