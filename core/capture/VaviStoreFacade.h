#pragma once

#include "core/analysis/search/VaviSearchEntry.h"
#include "core/records/VaviLibrary.h"
#include "core/records/store/VaviSaveError.h"
#include "core/records/store/VaviStore.h"
#include "core/records/store/VaviStoreError.h"
#include "kit/foundation/Date.h"
#include "kit/concurrency/Worker.h"
#include "kit/foundation/UuidHash.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QUuid>

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <optional>

namespace kit {
class ReplyPath;
} // namespace kit

namespace vavi {

// The sealed store as the UI thread sees it. Every call returns at once: the work runs on the
// store's one thread, in the order the calls were made and among the store's own saves, and
// the answer comes back as a queued call on the context object's thread, through a
// kit::ReplyPath (an answer for a context that is gone is dropped). Call it on the context's
// thread. Reading the key, the disk and the images
// happens only there, so a keyring that takes seconds to answer never stalls the windows; the
// facade makes the store assert that its key is never asked for on the GUI thread.
//
// Only `flush` waits, for the quit path, which must not lose the last changes.
class VaviStoreFacade {
public:
    // How an attempt to open the history ended.
    enum class OpenOutcome {
        loaded,         // `library` holds the history (empty when there was no file yet)
        keyUnavailable, // the key could not be read now; the file was not touched
        movedAside,     // the file was of no use with this key and now lies beside under a new name
        unreadableKept, // the file was of no use, and moving it aside failed: it is still in place
    };
    struct Opened {
        OpenOutcome outcome = OpenOutcome::loaded;
        VaviLibrary library;
        // The search entry of every copy of `library`. Folding ten thousand copies takes the
        // better part of a second, so it happens here and not in the first publish.
        kit::UuidMap<VaviSearchEntry> searchEntries;
        std::optional<VaviStoreError> error;
    };
    // Whether an image is written over files that are already there.
    enum class ImageWrite { always, whenMissing };

    template <typename Value>
    using Answer = std::function<void(Value)>;
    using Written = std::expected<void, VaviSaveError>;
    using Read = std::expected<std::optional<QByteArray>, VaviStoreError>;

    explicit VaviStoreFacade(std::shared_ptr<VaviStore> store);
    // Waits until what was already handed over has run. The store's thread goes on with the
    // store, for the saves the store was given.
    ~VaviStoreFacade();
    VaviStoreFacade(const VaviStoreFacade &) = delete;
    VaviStoreFacade &operator=(const VaviStoreFacade &) = delete;

    const QString &folder() const { return m_store->folder(); }
    // Whether the store holds the history's key, so a save asks the keyring nothing; never waits.
    bool holdsKey() const { return m_store->holdsKey(); }
    // Has the store's thread ask for the key now, unless it is in hand (VaviStore::prepareKey).
    void prepareKey() { m_store->prepareKey(); }

    // Loads the history and folds its copies for search; a file that is of no use with the key
    // is moved aside under a name stamped with `now`.
    void open(kit::Date now, QObject *context, Answer<Opened> answer);
    // Hands the library to the store's coalescing writer; each of its writes is answered, so a
    // write that works after one that failed is heard too.
    void save(VaviLibrary library, QObject *context, Answer<Written> answer);
    // Writes the library and answers how that went.
    void saveNow(VaviLibrary library, QObject *context, Answer<Written> answer);
    void saveImage(QByteArray image, std::optional<QByteArray> thumbnail, const QUuid &id, ImageWrite when,
                   QObject *context, Answer<Written> answer);
    void imageData(const QUuid &id, QObject *context, Answer<Read> answer);
    void thumbnailData(const QUuid &id, QObject *context, Answer<Read> answer);
    void deleteImages(QList<QUuid> ids);
    // The size of every file in the store's folder, counted where the disk is read.
    void bytesUsed(QObject *context, Answer<qint64> answer);
    // Removes the history folder and the key, after everything handed over before.
    void deleteAll(QObject *context, Answer<Written> answer);

    // Returns once everything handed over before, and every write it started, has finished.
    void flush();
    // The same, waiting no longer than `patience`: false when the store was still at work then.
    // The work goes on after the caller stops waiting.
    bool flush(std::chrono::milliseconds patience);

private:
    // The search's entry of every copy, keyed by id; the first copy of an id wins.
    static kit::UuidMap<VaviSearchEntry> searchEntries(const VaviItems &items);
    // The way back to the context, for a call that wants an answer.
    template <typename Value>
    static std::shared_ptr<kit::ReplyPath> pathFor(QObject *context, const Answer<Value> &answer);
    template <typename Value>
    static void reply(const std::shared_ptr<kit::ReplyPath> &path, Answer<Value> answer, Value value);

    std::shared_ptr<VaviStore> m_store;
    // The store's thread: the facade has none of its own, so its calls and the store's saves
    // never run side by side, and a save the store queues comes after the calls before it.
    kit::Worker &m_queue;
};

} // namespace vavi
