#include "kit/concurrency/BulkHeap.h"

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define PELLMAR_BULK_HEAP 1
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <vector>
#endif

namespace kit {

#if defined(PELLMAR_BULK_HEAP)

namespace {

// glibc reserves each heap of a thread's arena as 64 MiB of address space aligned to its size,
// and makes it usable from the start up to what was asked for plus the top pad. A pad just
// under the reservation makes nearly all of a new heap usable at once.
constexpr std::uintptr_t heapReservation = std::uintptr_t(64) << 20;
constexpr int bulkTopPad = 56 << 20;
constexpr int defaultTopPad = 128 << 10;
// Setting the pad stops glibc from raising its thresholds by itself. Without the work, reading
// the history takes the mapping threshold to about 4 MiB (its largest passing buffers) and the
// trimming threshold to twice that.
constexpr int mappingThreshold = 4 << 20;
constexpr int trimmingThreshold = 2 * mappingThreshold;
// A block this large comes from the calling thread's own arena: not from its cache of small
// blocks, which may hold another arena's, and not from a mapping of its own.
constexpr std::size_t probeSize = 64 * 1024;

struct Bulk {
    std::mutex lock;
    std::uint64_t lastGeneration = 0;
    std::vector<std::uintptr_t> advised;
};

Bulk &bulk()
{
    static Bulk state;
    return state;
}

// The work under way, 0 when none is.
std::atomic<std::uint64_t> currentGeneration{0};
thread_local std::uint64_t joinedGeneration = 0;

} // namespace

void beginBulkHeap()
{
    Bulk &state = bulk();
    const std::lock_guard guard(state.lock);
    if (currentGeneration.load() != 0)
        return;
    ::mallopt(M_TOP_PAD, bulkTopPad);
    currentGeneration.store(++state.lastGeneration);
}

void joinBulkHeap()
{
    const std::uint64_t generation = currentGeneration.load(std::memory_order_relaxed);
    if (generation == 0 || joinedGeneration == generation)
        return;
    joinedGeneration = generation;
    void *probe = std::malloc(probeSize);
    if (!probe)
        return;
    const auto at = reinterpret_cast<std::uintptr_t>(probe);
    std::free(probe);
    // The main arena lies in the data segment, below the break, and has no such heaps.
    if (at < reinterpret_cast<std::uintptr_t>(::sbrk(0)))
        return;
    const std::uintptr_t heap = at & ~(heapReservation - 1);
    Bulk &state = bulk();
    const std::lock_guard guard(state.lock);
    if (currentGeneration.load() != generation
        || std::find(state.advised.cbegin(), state.advised.cend(), heap) != state.advised.cend())
        return;
    // Advice only: on a range that is not such a heap it changes nothing but how its pages fault.
    ::madvise(reinterpret_cast<void *>(heap), heapReservation, MADV_HUGEPAGE);
    state.advised.push_back(heap);
}

void endBulkHeap()
{
    Bulk &state = bulk();
    const std::lock_guard guard(state.lock);
    if (currentGeneration.load() == 0)
        return;
    currentGeneration.store(0);
    ::mallopt(M_TOP_PAD, defaultTopPad);
    ::mallopt(M_MMAP_THRESHOLD, mappingThreshold);
    ::mallopt(M_TRIM_THRESHOLD, trimmingThreshold);
    // The huge pages the work filled stay; the kernel makes no new ones there.
    for (const std::uintptr_t heap : state.advised)
        ::madvise(reinterpret_cast<void *>(heap), heapReservation, MADV_NOHUGEPAGE);
    state.advised.clear();
}

#else

void beginBulkHeap() {}
void joinBulkHeap() {}
void endBulkHeap() {}

#endif

} // namespace kit
