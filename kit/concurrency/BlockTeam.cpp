#include "kit/concurrency/BlockTeam.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <memory>

namespace kit {

namespace {

// What the caller and its helpers share for one run. A helper that starts after the last block
// was taken finds nothing to do and touches nothing but this, which it keeps alive itself.
struct Shared {
    qsizetype blocks = 0;
    const std::function<void(qsizetype)> *block = nullptr;
    std::atomic<qsizetype> next{0};
    std::atomic<qsizetype> done{0};

    // Runs blocks until none is left to take.
    void work()
    {
        for (qsizetype taken = next.fetch_add(1); taken < blocks; taken = next.fetch_add(1)) {
            (*block)(taken);
            if (done.fetch_add(1) + 1 == blocks)
                done.notify_all();
        }
    }
};

} // namespace

BlockTeam::BlockTeam(int helpers) : m_helpers(std::max(0, helpers))
{
    m_pool.setMaxThreadCount(std::max(1, m_helpers));
}

BlockTeam::~BlockTeam()
{
    m_pool.waitForDone();
}

int BlockTeam::defaultHelpers()
{
    return std::min(everyCoreHelpers(), 3);
}

int BlockTeam::everyCoreHelpers()
{
    return std::max(QThread::idealThreadCount() - 1, 0);
}

void BlockTeam::run(qsizetype blocks, const std::function<void(qsizetype)> &block)
{
    if (blocks <= 0)
        return;
    const auto shared = std::make_shared<Shared>();
    shared->blocks = blocks;
    shared->block = &block;
    // Only idle threads are asked: work queued behind a busy helper would come too late to help.
    for (qsizetype i = 1; i < std::min<qsizetype>(blocks, qsizetype(m_helpers) + 1); ++i) {
        if (!m_pool.tryStart([shared] { shared->work(); }))
            break;
    }
    shared->work();
    for (qsizetype done = shared->done.load(); done < blocks; done = shared->done.load())
        shared->done.wait(done);
}

} // namespace kit
