#pragma once

#include <QThreadPool>
#include <QtGlobal>

#include <functional>

namespace kit {

// Runs the blocks of one piece of work at once on the calling thread and a few helper threads,
// and returns when every block has run: for work the caller waits for anyway, such as scoring
// every copy on a keystroke. The caller takes blocks too and never waits for a helper that has
// not started, so a busy machine costs no more than running the blocks one after another.
// Blocks run in any order, perhaps at the same time: each must write only what is its own.
class BlockTeam {
public:
    // `helpers` threads besides the caller's, started when first needed.
    explicit BlockTeam(int helpers = defaultHelpers());
    BlockTeam(const BlockTeam &) = delete;
    BlockTeam &operator=(const BlockTeam &) = delete;
    ~BlockTeam();

    // Calls `block` once with each of 0 to `blocks` - 1.
    void run(qsizetype blocks, const std::function<void(qsizetype)> &block);

    // One fewer than the processor's cores, at most three: a keystroke's work is not worth more.
    static int defaultHelpers();
    // One fewer than the processor's cores: for long work that everything waits on once, such as
    // reading the whole history at the start.
    static int everyCoreHelpers();

private:
    int m_helpers;
    QThreadPool m_pool;
};

} // namespace kit
