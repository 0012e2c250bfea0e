#include "core/capture/VaviStoreFacade.h"

#include "core/analysis/search/VaviSearch.h"
#include "kit/concurrency/BlockTeam.h"
#include "kit/concurrency/ReplyPath.h"
#include "kit/foundation/Clock.h"
#include "kit/system/FreedMemory.h"

#include <QFileInfo>

#include <condition_variable>
#include <mutex>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

// The clock reading of the moment the caller asked, for a name stamped on the store's thread:
// the caller's own clock is not read from another thread.
class FixedClock final : public kit::Clock {
public:
    explicit FixedClock(kit::Date now) : m_now(now) {}
    kit::Date now() const override { return m_now; }
    QUuid newID() override { return QUuid::createUuid(); }

private:
    kit::Date m_now;
};

} // namespace

VaviStoreFacade::VaviStoreFacade(std::shared_ptr<VaviStore> store)
    : m_store(std::move(store)), m_queue(m_store->queue())
{
    m_store->setKeyThreadRule(VaviStore::KeyThreadRule::neverGuiThread);
}

VaviStoreFacade::~VaviStoreFacade()
{
    // Every task handed over runs first, as they reach the facade.
    m_queue.postAndWait([] {});
}

template <typename Value>
std::shared_ptr<kit::ReplyPath> VaviStoreFacade::pathFor(QObject *context, const Answer<Value> &answer)
{
    return answer ? kit::ReplyPath::to(context) : nullptr;
}

template <typename Value>
void VaviStoreFacade::reply(const std::shared_ptr<kit::ReplyPath> &path, Answer<Value> answer, Value value)
{
    if (!path)
        return;
    path->post([answer = std::move(answer), value = std::move(value)]() mutable { answer(std::move(value)); });
}

kit::UuidMap<VaviSearchEntry> VaviStoreFacade::searchEntries(const VaviItems &items)
{
    // Folding every text of a long history is the larger part of opening it, and the start of
    // the application waits for it: the copies are folded a block at a time on every core.
    // Each block keeps its entries in a map of its own, made on the core that folded them; the
    // maps are then joined by handing their nodes over, in the copies' order, so the first of
    // two copies with one id keeps its entry. Moving every entry into one map afterwards took
    // the thread that waited for the blocks another 10 to 20 ms at 10,000 copies, with the
    // other cores idle.
    constexpr qsizetype blockSize = 128;
    const qsizetype blocks = (items.size() + blockSize - 1) / blockSize;
    std::vector<kit::UuidMap<VaviSearchEntry>> built(static_cast<std::size_t>(blocks));
    kit::BlockTeam team;
    team.run(blocks, [&](qsizetype block) {
        kit::UuidMap<VaviSearchEntry> &made = built[static_cast<std::size_t>(block)];
        for (qsizetype index = block * blockSize; index < std::min(items.size(), (block + 1) * blockSize); ++index) {
            VaviSearchEntry entry = VaviSearch::entry(items.at(index));
            const QUuid id = entry.id;
            made.try_emplace(id, std::move(entry));
        }
    });
    kit::UuidMap<VaviSearchEntry> entries;
    entries.reserve(static_cast<std::size_t>(items.size()));
    for (kit::UuidMap<VaviSearchEntry> &made : built)
        entries.merge(made);
    return entries;
}

void VaviStoreFacade::open(kit::Date now, QObject *context, Answer<Opened> answer)
{
    // The path is made here, on the context's own thread.
    std::shared_ptr<kit::ReplyPath> path = pathFor(context, answer);
    m_queue.post([this, now, path, answer = std::move(answer)]() mutable {
        Opened opened;
        auto library = m_store->load();
        if (library) {
            opened.library = std::move(*library);
            opened.searchEntries = searchEntries(opened.library.items);
        } else if (library.error().kind == VaviStoreError::Kind::keychain) {
            opened.outcome = OpenOutcome::keyUnavailable;
            opened.error = library.error();
        } else {
            opened.error = library.error();
            const FixedClock clock(now);
            opened.outcome = m_store->moveUnreadableAside(clock) ? OpenOutcome::movedAside : OpenOutcome::unreadableKept;
        }
        // The load and the folding ran on helper threads too, and what they let go (the file's
        // buffer, their scratch and parsers) stays with the allocator's arenas of those threads
        // unless it is handed back: a few megabytes the ready process would hold for nothing.
        kit::handBackFreedMemory();
        reply(path, std::move(answer), std::move(opened));
    });
}

void VaviStoreFacade::save(VaviLibrary library, QObject *context, Answer<Written> answer)
{
    std::shared_ptr<kit::ReplyPath> path = pathFor(context, answer);
    m_queue.post([this, library = std::move(library), path, answer = std::move(answer)]() mutable {
        // The store calls this from its write loop, possibly after the facade is gone: it
        // reaches the path to the context, which it shares, and nothing of the facade.
        m_store->save(std::move(library), [path, answer](const Written &written) { reply(path, answer, written); });
    });
}

void VaviStoreFacade::saveNow(VaviLibrary library, QObject *context, Answer<Written> answer)
{
    std::shared_ptr<kit::ReplyPath> path = pathFor(context, answer);
    m_queue.post([this, library = std::move(library), path, answer = std::move(answer)]() mutable {
        reply(path, std::move(answer), m_store->saveNow(library));
    });
}

void VaviStoreFacade::saveImage(QByteArray image, std::optional<QByteArray> thumbnail, const QUuid &id,
                                ImageWrite when, QObject *context, Answer<Written> answer)
{
    std::shared_ptr<kit::ReplyPath> path = pathFor(context, answer);
    m_queue.post([this, image = std::move(image), thumbnail = std::move(thumbnail), id, when,
                   path, answer = std::move(answer)]() mutable {
        if (when == ImageWrite::whenMissing && QFileInfo::exists(m_store->imageURL(id))) {
            reply(path, std::move(answer), Written{});
            return;
        }
        std::optional<QByteArrayView> thumbnailView;
        if (thumbnail)
            thumbnailView = QByteArrayView(*thumbnail);
        reply(path, std::move(answer), m_store->saveImage(image, thumbnailView, id));
    });
}

void VaviStoreFacade::imageData(const QUuid &id, QObject *context, Answer<Read> answer)
{
    std::shared_ptr<kit::ReplyPath> path = pathFor(context, answer);
    m_queue.post([this, id, path, answer = std::move(answer)]() mutable {
        reply(path, std::move(answer), m_store->imageData(id));
    });
}

void VaviStoreFacade::thumbnailData(const QUuid &id, QObject *context, Answer<Read> answer)
{
    std::shared_ptr<kit::ReplyPath> path = pathFor(context, answer);
    m_queue.post([this, id, path, answer = std::move(answer)]() mutable {
        reply(path, std::move(answer), m_store->thumbnailData(id));
    });
}

void VaviStoreFacade::deleteImages(QList<QUuid> ids)
{
    if (ids.isEmpty())
        return;
    m_queue.post([this, ids = std::move(ids)] { m_store->deleteImages(ids); });
}

void VaviStoreFacade::bytesUsed(QObject *context, Answer<qint64> answer)
{
    std::shared_ptr<kit::ReplyPath> path = pathFor(context, answer);
    m_queue.post([this, path, answer = std::move(answer)]() mutable {
        reply(path, std::move(answer), m_store->bytesUsed());
    });
}

void VaviStoreFacade::deleteAll(QObject *context, Answer<Written> answer)
{
    std::shared_ptr<kit::ReplyPath> path = pathFor(context, answer);
    m_queue.post([this, path, answer = std::move(answer)]() mutable {
        reply(path, std::move(answer), m_store->deleteAll());
    });
}

void VaviStoreFacade::flush()
{
    // The store's flush waits for the calls handed over before, and for the saves they gave.
    m_store->flush();
}

bool VaviStoreFacade::flush(std::chrono::milliseconds patience)
{
    if (m_queue.isCurrent()) {
        m_store->flush();
        return true;
    }
    // Shared with the task, which may finish after the caller stopped waiting. The task reaches
    // the store through a plain pointer: the facade, which holds the store, waits for its tasks
    // before it goes.
    struct Done {
        std::mutex lock;
        std::condition_variable finished;
        bool flag = false;
    };
    auto done = std::make_shared<Done>();
    m_queue.post([store = m_store.get(), done] {
        store->flush();
        {
            std::lock_guard guard(done->lock);
            done->flag = true;
        }
        done->finished.notify_all();
    });
    std::unique_lock wait(done->lock);
    return done->finished.wait_for(wait, patience, [&] { return done->flag; });
}

} // namespace vavi
