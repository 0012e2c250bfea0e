#pragma once

#include "kit/concurrency/SerialQueue.h"
#include "core/records/store/VaviKey.h"
#include "core/records/store/VaviKeyStore.h"
#include "core/records/VaviLibrary.h"
#include "core/records/store/VaviSaveError.h"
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
// all under one key kept in a key store. Saves run on one writer thread and coalesce: saves that
// arrive while a write runs cost one more write, of the newest library. Every file is created
// 0600 and replaced atomically; the folders the store makes are 0700.
//
// Making a store touches neither the disk nor the key store.
class VaviStore {
public:
    using FailureHandler = std::function<void(const VaviSaveError &)>;

    VaviStore(QString folder, std::shared_ptr<VaviKeyStore> keyStore);
    // Waits for the writer to finish what it was given.
    ~VaviStore();
    VaviStore(const VaviStore &) = delete;
    VaviStore &operator=(const VaviStore &) = delete;

    // "Pellmar Clipboard" in the user's data folder; with a test tag
    // "Pellmar Clipboard (test-<tag>)".
    static QString defaultFolder(const std::optional<QString> &testTag = std::nullopt);

    // Whether asking for the key on the GUI thread is a programming error. A keyring can take
    // seconds to answer, so whoever reaches the store from the windows through a worker turns
    // the check on, and a debug build stops at the first key asked for on the GUI thread.
    enum class KeyThreadRule { anyThread, neverGuiThread };
    void setKeyThreadRule(KeyThreadRule rule) { m_keyThreadRule = rule; }

    const QString &folder() const { return m_folder; }
    QString historyURL() const;
    QString imagesFolder() const;
    QString imageURL(const QUuid &id) const;
    QString thumbnailURL(const QUuid &id) const;

    // The key, made and saved in the key store when none is stored yet.
    std::expected<VaviKey, VaviStoreError> key();
    // The stored key, or nothing when no usable key is stored; never makes one.
    std::expected<std::optional<VaviKey>, VaviStoreError> existingKey();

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

    // Returns at once; the writer thread writes the library. Each failed write of the write loop
    // this call starts is reported to `onFailure`, on the writer thread.
    void save(VaviLibrary library, FailureHandler onFailure);
    // Writes on the writer thread after every write queued before it, and returns when done; so a
    // running write loop can never put an older library over this one.
    // Never from a failure handler, which runs on the writer thread.
    std::expected<void, VaviSaveError> saveNow(const VaviLibrary &library);
    // Returns once every write queued before it has finished.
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

    // Drops every library given before this call, then, on the writer thread after every write
    // queued before it, removes the folder, forgets the key and deletes it from the key store.
    // Nothing given before the call is written afterwards. Fails when the folder or the key could
    // not be removed; the key is deleted even when the folder could not be.
    // Never from a failure handler, which runs on the writer thread.
    std::expected<void, VaviSaveError> deleteAll();

private:
    enum class KeyUse { makeWhenMissing, existingOnly };
    std::expected<std::optional<VaviKey>, VaviStoreError> keyFor(KeyUse use);
    std::expected<void, VaviSaveError> encodeSealAndWrite(const VaviLibrary &library);
    std::expected<void, VaviSaveError> sealAndWrite(QByteArrayView plaintext, QStringView context,
                                                    const QString &path);
    std::expected<std::optional<QByteArray>, VaviStoreError> readSealed(const QString &path, QStringView context);
    void writeLoop(const FailureHandler &onFailure);
    std::expected<void, VaviSaveError> eraseOnSaveQueue();

    const QString m_folder;
    const std::shared_ptr<VaviKeyStore> m_keyStore;

    std::atomic<KeyThreadRule> m_keyThreadRule = KeyThreadRule::anyThread;

    std::mutex m_lock; // guards m_cachedKey and the key store calls of the key rule
    std::optional<VaviKey> m_cachedKey;

    std::mutex m_saveLock; // guards m_pendingSave, m_pendingGeneration, m_eraseGeneration and m_draining
    std::optional<VaviLibrary> m_pendingSave;
    // Counts the erases asked for. A library is stamped with the count when it is given, and the
    // writer drops one stamped before the latest erase.
    quint64 m_pendingGeneration = 0;
    quint64 m_eraseGeneration = 0;
    bool m_draining = false;

    // The chunk buffer a save encodes into, kept from one save to the next so a save never
    // touches fresh memory; used on the writer thread only.
    QByteArray m_saveBuffer;

    // Last, so it is destroyed first: its thread finishes with every other member still alive.
    kit::SerialQueue m_saveQueue;
};

} // namespace vavi
