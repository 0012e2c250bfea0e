#pragma once

#include "kit/concurrency/Worker.h"
#include "core/records/store/VaviKey.h"
#include "core/records/store/VaviKeyStore.h"
#include "core/records/VaviLibrary.h"
#include "core/records/store/VaviSaveError.h"
#include "core/records/store/VaviSealedBox.h"
#include "kit/foundation/Clock.h"
#include "kit/files/MoveAside.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUuid>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace vavi {

// The clipboard history on disk: one folder holding the sealed library ("History.sealed") and a
// sealed file per image and thumbnail ("Images/<UUID>.sealed", "Images/<UUID>.thumb.sealed"),
// all under one key kept in a key store. Saves run on the store's one thread and coalesce: saves
// that arrive while a write runs cost one more write, of the newest library. Every file is
// created 0600 and replaced atomically; the folders the store makes are 0700.
//
// That thread is the store's only one: whoever reaches the store from the windows queues its
// reads and writes on `queue()`, so they and the saves run one after another in the order given.
// The calls that wait (`saveNow`, `flush`, `deleteAll`) do their work at once when made from a
// task of that queue.
//
// Making a store touches neither the disk nor the key store.
class VaviStore {
public:
    // Told how each write of a save's loop went: nothing, or why it failed.
    using WriteHandler = std::function<void(const std::expected<void, VaviSaveError> &)>;

    VaviStore(QString folder, std::shared_ptr<VaviKeyStore> keyStore);
    // Waits for the writer to finish what it was given.
    ~VaviStore();
    VaviStore(const VaviStore &) = delete;
    VaviStore &operator=(const VaviStore &) = delete;

    // The largest history the store writes, in bytes of JSON: the largest document its reader
    // takes in one piece, which reading a history of another shape needs. A larger library fails
    // to save, and the file on disk stays as it was: written, it could never be read back.
    static constexpr qint64 largestHistoryText = 4294967295;
    // So a history file larger than the sealed form of that is none the store wrote. It is
    // refused as unreadable before a byte of it is read: reading a file of any size whole would
    // take as much memory.
    static constexpr qint64 largestHistoryFile = VaviSealedBox::overhead + largestHistoryText;

    // "Pellmar Clipboard" in the user's data folder; with a test tag
    // "Pellmar Clipboard (test-<tag>)".
    static QString defaultFolder(const std::optional<QString> &testTag = std::nullopt);

    // Whether asking for the key on the GUI thread is a programming error. A keyring can take
    // seconds to answer, so whoever reaches the store from the windows through a worker turns
    // the check on, and a debug build stops at the first key asked for on the GUI thread.
    enum class KeyThreadRule { anyThread, neverGuiThread };
    void setKeyThreadRule(KeyThreadRule rule) { m_keyThreadRule = rule; }

    // The store's one thread, for callers that run their store work there.
    kit::Worker &queue() { return m_queue; }

    const QString &folder() const { return m_folder; }
    QString historyURL() const;
    QString imagesFolder() const;

    // Removes what writers killed mid-write left in the history's folders, whatever its age, so
    // a history of many megabytes killed while it was saved does not keep its copy on disk until
    // the age-based sweep of a later write takes it. Only at start, while no writer of this
    // history exists in this process or any other (the single instance holds its claim).
    // Returns how many were removed.
    int removeLeftoverTemporaries();
    QString imageURL(const QUuid &id) const;
    QString thumbnailURL(const QUuid &id) const;

    // The key, made and saved in the key store when none is stored yet.
    std::expected<VaviKey, VaviStoreError> key();
    // The stored key, or nothing when no usable key is stored; never makes one.
    std::expected<std::optional<VaviKey>, VaviStoreError> existingKey();
    // Whether the key is in hand, so sealing asks the key store nothing. Never waits: a key store
    // call that is still running (a keyring showing its prompt) counts as no key.
    bool holdsKey() const { return m_keyHeld.load(std::memory_order_acquire); }
    // Returns at once; unless the key is in hand or already being asked for, the store's thread
    // asks for it, making one when none is stored, after the tasks queued before. A failure is
    // left to the save that needs the key. So a quit soon after the first change finds the key
    // in hand and need not ask the keyring itself.
    void prepareKey();

    std::expected<QByteArray, VaviStoreError> seal(QByteArrayView plaintext, QStringView context);
    std::expected<QByteArray, VaviStoreError> open(QByteArrayView sealed, QStringView context);
    static std::expected<QByteArray, VaviStoreError> open(QByteArrayView sealed, QStringView context,
                                                          const VaviKey &key);

    // The library on disk; the empty library when there is no history file yet. `keychain`: the
    // key cannot be read now, keep the file. `cannotOpen`/`badFormat`: the file is of no use with
    // this key, and may be moved aside.
    std::expected<VaviLibrary, VaviStoreError> load();
    // Renames "History.sealed" to "History (unreadable <seconds since 1970>).sealed" for the
    // clock's now, adding " 2", " 3", … before ".sealed" when that name is taken, and returns the
    // new name. A caller whose move failed must not write a new history: the old file is still
    // in its place.
    std::expected<QString, kit::MoveAsideError> moveUnreadableAside(const kit::Clock &clock);

    // Returns at once; the store's thread writes the library after the tasks queued before the
    // write loop this call starts. Each write of that loop, failed or done, is reported to
    // `onWritten`, on the store's thread.
    void save(VaviLibrary library, WriteHandler onWritten);
    // Writes on the store's thread after every write queued or given before it, and returns when
    // done; so a running write loop can never put an older library over this one.
    // Never from a write handler, which runs inside a write loop.
    std::expected<void, VaviSaveError> saveNow(const VaviLibrary &library);
    // Returns once every write queued or given before it has finished.
    void flush();

    std::expected<void, VaviSaveError> saveImage(QByteArrayView image, std::optional<QByteArrayView> thumbnail,
                                                 const QUuid &id);
    // The opened bytes; nothing when the entry has no such file. A file that is there but cannot
    // be read or opened, or a key that cannot be had now, is an error: a locked keyring is not
    // "no picture".
    std::expected<std::optional<QByteArray>, VaviStoreError> imageData(const QUuid &id);
    std::expected<std::optional<QByteArray>, VaviStoreError> thumbnailData(const QUuid &id);
    void deleteImages(const QList<QUuid> &ids);

    // The size of every file in the folder, moved-aside files included; 0 without a folder.
    qint64 bytesUsed() const;

    // Drops every library given before this call, then, on the store's thread after every write
    // queued before it, removes the folder, forgets the key and deletes it from the key store.
    // Nothing given before the call is written afterwards. Fails when the folder or the key could
    // not be removed; the key is deleted even when the folder could not be.
    // Never from a write handler, which runs inside a write loop.
    std::expected<void, VaviSaveError> deleteAll();

private:
    enum class KeyUse { makeWhenMissing, existingOnly };
    std::expected<std::optional<VaviKey>, VaviStoreError> keyFor(KeyUse use);
    std::expected<void, VaviSaveError> encodeSealAndWrite(const VaviLibrary &library);
    std::expected<void, VaviSaveError> sealAndWrite(QByteArrayView plaintext, QStringView context,
                                                    const QString &path);
    std::expected<std::optional<QByteArray>, VaviStoreError> readSealed(const QString &path, QStringView context);
    // Writes the waiting library, and those given while it is written, until none waits. Runs
    // on the store's thread: as the task a save queues, or at once from a call that must come
    // after every save given before it.
    void writeLoop();
    // Runs `work` on the store's thread after everything queued before, and returns when done.
    void onQueue(const std::function<void()> &work);
    std::expected<void, VaviSaveError> eraseOnSaveQueue();

    const QString m_folder;
    const std::shared_ptr<VaviKeyStore> m_keyStore;

    std::atomic<KeyThreadRule> m_keyThreadRule = KeyThreadRule::anyThread;

    std::mutex m_lock; // guards m_cachedKey and the key store calls of the key rule
    std::optional<VaviKey> m_cachedKey;
    // Whether m_cachedKey is set, readable without the lock that a key store call holds.
    std::atomic<bool> m_keyHeld = false;
    // Whether a task of `prepareKey` is queued or running; one is enough.
    std::atomic<bool> m_keyAsked = false;

    // guards m_pendingSave, m_pendingWritten, m_pendingGeneration, m_eraseGeneration and m_draining
    std::mutex m_saveLock;
    std::optional<VaviLibrary> m_pendingSave;
    // The handler of the save that started the running write loop.
    WriteHandler m_pendingWritten;
    // Counts the erases asked for. A library is stamped with the count when it is given, and the
    // writer drops one stamped before the latest erase.
    quint64 m_pendingGeneration = 0;
    quint64 m_eraseGeneration = 0;
    bool m_draining = false;

    // The chunk buffer a save encodes into, kept from one save to the next so a save never
    // touches fresh memory; used on the store's thread only.
    QByteArray m_saveBuffer;

    // Last, so it is destroyed first: its thread finishes with every other member still alive.
    kit::Worker m_queue;
};

} // namespace vavi
