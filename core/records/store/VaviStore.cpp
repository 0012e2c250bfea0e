#include "core/records/store/VaviStore.h"

#include "core/records/store/VaviSealedBox.h"
#include "core/records/store/VaviSealedFile.h"
#include "kit/json/JsonOnDemand.h"
#include "kit/json/JsonStream.h"
#include "kit/json/MemberArrayScanThread.h"
#include "kit/files/MoveAside.h"
#include "kit/files/PrivateFile.h"
#include "kit/foundation/UuidText.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <fcntl.h>

using namespace Qt::StringLiterals;

namespace vavi {

namespace {

const QString historyContext = u"history"_s;

// A temporary this old belongs to a writer that was killed; no write of ours takes that long.
constexpr std::chrono::minutes staleTemporaryAge{5};

// A save encodes, seals and writes the history in chunks of about this size. Large enough that
// the cipher and the disk get long runs; small enough that a save of a history of hundreds of
// megabytes never holds a second copy of it, and never faults in fresh memory for one: the
// buffer stays with the writer between saves.
constexpr qsizetype saveChunkSize = 4 * 1024 * 1024;

static_assert(VaviStore::largestHistoryText == static_cast<qint64>(kit::json::largestDocument),
              "the store writes no history its reader could not read back");

QString imageContext(const QUuid &id)
{
    return u"image "_s + kit::uuidText(id);
}

QString thumbnailContext(const QUuid &id)
{
    return u"thumbnail "_s + kit::uuidText(id);
}

[[maybe_unused]] bool onGuiThread()
{
    const QCoreApplication *application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

} // namespace

VaviStore::VaviStore(QString folder, std::shared_ptr<VaviKeyStore> keyStore)
    : m_folder(std::move(folder)), m_keyStore(std::move(keyStore)), m_queue(u"app.orlanthe.vavi.store"_s, kit::Worker::finish)
{
}

VaviStore::~VaviStore() = default;

QString VaviStore::defaultFolder(const std::optional<QString> &testTag)
{
    QString name = u"Pellmar Clipboard"_s;
    if (testTag)
        name += u" (test-"_s + *testTag + u')';
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u'/' + name;
}

QString VaviStore::historyURL() const
{
    return m_folder + u"/History.sealed"_s;
}

QString VaviStore::imagesFolder() const
{
    return m_folder + u"/Images"_s;
}

QString VaviStore::imageURL(const QUuid &id) const
{
    return imagesFolder() + u'/' + kit::uuidText(id) + u".sealed"_s;
}

QString VaviStore::thumbnailURL(const QUuid &id) const
{
    return imagesFolder() + u'/' + kit::uuidText(id) + u".thumb.sealed"_s;
}

// The key rule: one lock around the cache and every key-store call it makes, so callers on
// several threads at once never make two keys.
std::expected<std::optional<VaviKey>, VaviStoreError> VaviStore::keyFor(KeyUse use)
{
    Q_ASSERT_X(m_keyThreadRule != KeyThreadRule::neverGuiThread || !onGuiThread(), "VaviStore",
               "the history key was asked for on the GUI thread");
    std::lock_guard guard(m_lock);
    if (m_cachedKey)
        return m_cachedKey;
    const auto stored = m_keyStore->load();
    if (!stored)
        return std::unexpected(stored.error());
    if (stored->has_value()) {
        if (const std::optional<VaviKey> key = VaviKey::fromBytes(**stored)) {
            m_cachedKey = key;
            m_keyHeld = true;
            return key;
        }
    }
    if (use == KeyUse::existingOnly)
        return std::nullopt;
    const VaviKey fresh = VaviKey::random();
    if (const auto saved = m_keyStore->save(fresh.toBytes()); !saved)
        return std::unexpected(saved.error());
    m_cachedKey = fresh;
    m_keyHeld = true;
    return fresh;
}

std::expected<VaviKey, VaviStoreError> VaviStore::key()
{
    const auto key = keyFor(KeyUse::makeWhenMissing);
    if (!key)
        return std::unexpected(key.error());
    if (!key->has_value())
        return std::unexpected(VaviStoreError::cannotOpen()); // not reached: a key is made when missing
    return **key;
}

std::expected<std::optional<VaviKey>, VaviStoreError> VaviStore::existingKey()
{
    return keyFor(KeyUse::existingOnly);
}

void VaviStore::prepareKey()
{
    // A keyring that does not answer must not gather a queue of requests behind the first.
    if (holdsKey() || m_keyAsked.exchange(true))
        return;
    m_queue.post([this] {
        [[maybe_unused]] const auto key = this->key();
        m_keyAsked = false;
    });
}

std::expected<QByteArray, VaviStoreError> VaviStore::seal(QByteArrayView plaintext, QStringView context)
{
    const auto key = this->key();
    if (!key)
        return std::unexpected(key.error());
    return VaviSealedBox::seal(plaintext, context, *key);
}

std::expected<QByteArray, VaviStoreError> VaviStore::open(QByteArrayView sealed, QStringView context)
{
    const auto key = this->key();
    if (!key)
        return std::unexpected(key.error());
    return VaviSealedBox::open(sealed, context, *key);
}

std::expected<QByteArray, VaviStoreError> VaviStore::open(QByteArrayView sealed, QStringView context,
                                                          const VaviKey &key)
{
    return VaviSealedBox::open(sealed, context, key);
}

// The file is read into one buffer with room behind it for the JSON reader, opened in place (the
// tag is checked before any byte is parsed) and parsed from there: one full-size buffer in all.
//
// The file stays open for as long as an entry read from it lives. Its long rich forms are left
// where they lie in it and read back from it when a save writes them or a paste needs them:
// decoding and packing them took half of the load's CPU, and holding them the most memory after
// the texts.
std::expected<VaviLibrary, VaviStoreError> VaviStore::load()
{
    auto file = kit::readPrivateFileKeepingItOpen(historyURL(), VaviLibrary::decodePadding, largestHistoryFile);
    if (!file) {
        // Only a history that does not exist is a fresh start. One that exists but cannot be
        // read (a folder or a link in its place, no permission) must not be taken for empty:
        // the next save would replace it.
        if (file.error().reason == kit::PrivateFileReadError::Reason::missing)
            return VaviLibrary{};
        return std::unexpected(VaviStoreError::cannotOpen());
    }
    const auto key = existingKey();
    if (!key)
        return std::unexpected(key.error());
    if (!key->has_value())
        return std::unexpected(VaviStoreError::cannotOpen());
    QByteArray &bytes = file->bytes;
    // While the history is decrypted, a thread finds where its entries lie, so that they can be
    // read in parallel as soon as the tag is checked, without a pass over the whole document
    // first. What the scan found is used only once the box has opened.
    kit::json::MemberArrayScanThread scan(VaviLibrary::itemsMember);
    const auto plaintext = VaviSealedBox::openInPlace(bytes, historyContext, **key,
                                                      [&scan](QByteArrayView opened) { scan.readable(opened); });
    if (!plaintext)
        return std::unexpected(plaintext.error());
    const std::optional<kit::json::MemberArray> items = scan.finish(*plaintext);
    const kit::json::LeaveBytesInDocument leave(
        std::make_shared<const VaviSealedFile>(std::move(file->descriptor), VaviSealedBox::nonceOf(bytes),
                                               plaintext->size(), **key),
        *plaintext);
    // The tag and the spare room of the read follow the plaintext. A document of another shape
    // than the one written here is read the general way, which says what is wrong with it.
    auto library = items ? VaviLibrary::decodePadded(*plaintext, *items) : VaviLibrary::decodePadded(*plaintext);
    if (!library)
        return std::unexpected(VaviStoreError::badFormat());
    return std::move(*library);
}

std::expected<QString, kit::MoveAsideError> VaviStore::moveUnreadableAside(const kit::Clock &clock)
{
    const QString stamp = QString::number(static_cast<qint64>(std::floor(clock.now().unixSeconds())));
    // An earlier unreadable history under the same name is never replaced.
    return kit::moveAsideWithoutReplacing(historyURL(), [this, &stamp](int copy) -> QString {
        const QString suffix = copy == 1 ? QString() : u' ' + QString::number(copy);
        return m_folder + u"/History (unreadable "_s + stamp + suffix + u").sealed"_s;
    });
}

std::expected<void, VaviSaveError> VaviStore::sealAndWrite(QByteArrayView plaintext, QStringView context,
                                                           const QString &path)
{
    const auto sealed = seal(plaintext, context);
    if (!sealed)
        return std::unexpected(sealed.error());
    // What a killed writer left behind holds a library or a picture and counts in bytesUsed.
    kit::removeStaleTemporaries(QFileInfo(path).absolutePath(), staleTemporaryAge);
    if (auto written = kit::writePrivateFileAtomically(path, *sealed); !written)
        return std::unexpected(VaviFileError{written.error()});
    return {};
}

// Streams the library into the history file: each chunk the encoder fills is encrypted in
// place and written to the temporary file, and the tag goes last. Neither the whole JSON nor the
// whole sealed file is ever in memory. A library that cannot be encoded faithfully, or any
// failure on the way, leaves the file on disk as it was.
//
// The long forms left in the file they were loaded from are then read from the new file, where
// the save copied them, and the old one is let go here on the store's thread. Otherwise the
// process would hold the replaced file to its end, and closing it then frees all of its blocks
// on the way out: on a file system that discards them at once, 60–80 ms of every quit after a
// save at 10,000 copies.
std::expected<void, VaviSaveError> VaviStore::encodeSealAndWrite(const VaviLibrary &library)
{
    const auto key = this->key();
    if (!key)
        return std::unexpected(key.error());
    auto stream = VaviSealedBox::Stream::begin(historyContext, *key);
    if (!stream)
        return std::unexpected(stream.error());
    kit::removeStaleTemporaries(m_folder, staleTemporaryAge);
    auto file = kit::PrivateFileWriter::create(historyURL());
    if (!file)
        return std::unexpected(VaviFileError{file.error()});
    if (auto written = file->write(stream->header()); !written)
        return std::unexpected(VaviFileError{written.error()});

    const VaviSealedBox::Nonce nonce = VaviSealedBox::nonceOf(stream->header());
    std::optional<VaviSaveError> failure;
    qint64 encoded = 0;
    kit::json::StreamWriter out(std::move(m_saveBuffer), saveChunkSize, [&](QByteArray &chunk) {
        encoded += chunk.size();
        if (encoded > largestHistoryText) {
            failure = VaviFileError{u"The history has grown larger than Pellmar Clipboard can read back"_s};
            return false;
        }
        char *bytes = chunk.data();
        if (auto sealed = stream->update(bytes, bytes, chunk.size()); !sealed) {
            failure = sealed.error();
            return false;
        }
        if (auto written = file->write(chunk); !written) {
            failure = VaviFileError{written.error()};
            return false;
        }
        return true;
    });
    std::vector<kit::json::StreamWriter::LeftBytesPlace> leftBytes;
    out.notePlacesOfLeftBytes(&leftBytes);
    library.encode(out);
    const bool drained = out.finish();
    m_saveBuffer = out.take();
    // One very long text grows the buffer past a chunk; such a buffer is not kept for good.
    if (m_saveBuffer.capacity() > 2 * saveChunkSize)
        m_saveBuffer = QByteArray();
    if (out.failed())
        return std::unexpected(VaviStoreError::badFormat());
    if (!drained)
        return std::unexpected(failure.value_or(VaviStoreError::badFormat()));

    const auto tag = stream->finish();
    if (!tag)
        return std::unexpected(tag.error());
    if (auto written = file->write(QByteArrayView(tag->data(), tag->size())); !written)
        return std::unexpected(VaviFileError{written.error()});
    auto committed = file->commitKeepingItOpen();
    if (!committed)
        return std::unexpected(VaviFileError{committed.error()});
    if (leftBytes.empty())
        return {};
    // The value that moves last lets go of the old file, on this thread.
    const auto written = std::make_shared<const VaviSealedFile>(std::move(*committed), nonce, encoded, *key);
    for (const auto &[bytes, at] : leftBytes)
        bytes.moveToDocument(written, at);
    return {};
}

void VaviStore::save(VaviLibrary library, WriteHandler onWritten)
{
    bool wasDraining = false;
    {
        std::lock_guard guard(m_saveLock);
        m_pendingSave = std::move(library);
        m_pendingGeneration = m_eraseGeneration;
        wasDraining = m_draining;
        m_draining = true;
        if (!wasDraining)
            m_pendingWritten = std::move(onWritten);
    }
    // A loop is queued or running and will write this library; this call's handler is not kept.
    if (wasDraining)
        return;
    m_queue.post([this] { writeLoop(); });
}

void VaviStore::writeLoop()
{
    // A call that waits may have run the loop already, ahead of the task that was queued for it;
    // that task then finds nothing to write.
    std::unique_lock lock(m_saveLock);
    while (m_pendingSave) {
        const VaviLibrary library = std::move(*m_pendingSave);
        const quint64 generation = m_pendingGeneration;
        const WriteHandler onWritten = m_pendingWritten;
        m_pendingSave.reset();
        // A library given before the latest erase is dropped: the user asked for it to be gone.
        if (generation != m_eraseGeneration)
            continue;
        lock.unlock();
        // The lock is never held while sealing, which takes the key lock.
        const std::expected<void, VaviSaveError> written = encodeSealAndWrite(library);
        if (onWritten)
            onWritten(written);
        lock.lock();
    }
    m_draining = false;
    m_pendingWritten = nullptr;
}

void VaviStore::onQueue(const std::function<void()> &work)
{
    // A task of the queue waiting on the queue would wait for itself.
    if (m_queue.isCurrent())
        work();
    else
        m_queue.postAndWait(work);
}

std::expected<void, VaviSaveError> VaviStore::saveNow(const VaviLibrary &library)
{
    std::expected<void, VaviSaveError> result;
    // A save given earlier may be waiting behind the task that gave it; it is written first, so
    // it never lands over this library.
    onQueue([&] {
        writeLoop();
        result = encodeSealAndWrite(library);
    });
    return result;
}

void VaviStore::flush()
{
    onQueue([this] { writeLoop(); });
}

int VaviStore::removeLeftoverTemporaries()
{
    return kit::removeAllTemporaries(m_folder) + kit::removeAllTemporaries(imagesFolder());
}

std::expected<void, VaviSaveError> VaviStore::saveImage(QByteArrayView image, std::optional<QByteArrayView> thumbnail,
                                                        const QUuid &id)
{
    if (auto written = sealAndWrite(image, imageContext(id), imageURL(id)); !written)
        return written;
    if (thumbnail)
        return sealAndWrite(*thumbnail, thumbnailContext(id), thumbnailURL(id));
    return {};
}

std::expected<std::optional<QByteArray>, VaviStoreError> VaviStore::readSealed(const QString &path,
                                                                                QStringView context)
{
    const auto bytes = kit::readPrivateFile(path);
    if (!bytes) {
        if (bytes.error().reason == kit::PrivateFileReadError::Reason::missing)
            return std::nullopt;
        return std::unexpected(VaviStoreError::cannotOpen());
    }
    auto plaintext = open(*bytes, context);
    if (!plaintext)
        return std::unexpected(plaintext.error());
    return std::move(*plaintext);
}

std::expected<std::optional<QByteArray>, VaviStoreError> VaviStore::imageData(const QUuid &id)
{
    return readSealed(imageURL(id), imageContext(id));
}

std::expected<std::optional<QByteArray>, VaviStoreError> VaviStore::thumbnailData(const QUuid &id)
{
    return readSealed(thumbnailURL(id), thumbnailContext(id));
}

void VaviStore::deleteImages(const QList<QUuid> &ids)
{
    for (const QUuid &id : ids) {
        QFile::remove(imageURL(id));
        QFile::remove(thumbnailURL(id));
    }
}

qint64 VaviStore::bytesUsed() const
{
    qint64 total = 0;
    QDirIterator entries(m_folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo info = entries.fileInfo();
        // A link counts as itself, not as whatever it points at.
        if (info.isFile() && !info.isSymLink())
            total += info.size();
    }
    return total;
}

std::expected<void, VaviSaveError> VaviStore::deleteAll()
{
    {
        std::lock_guard guard(m_saveLock);
        m_pendingSave.reset();
        ++m_eraseGeneration;
    }
    // On the store's thread, so no write loop can re-create the folder or mint a key afterwards
    // for a library given before the erase.
    std::expected<void, VaviSaveError> result;
    onQueue([&] { result = eraseOnSaveQueue(); });
    return result;
}

std::expected<void, VaviSaveError> VaviStore::eraseOnSaveQueue()
{
    bool folderRemoved = true;
    // A link in place of the folder is removed itself; what it points at is not the store's.
    if (QFileInfo(m_folder).isSymLink())
        folderRemoved = QFile::remove(m_folder);
    else if (QFileInfo::exists(m_folder))
        folderRemoved = QDir(m_folder).removeRecursively();

    std::expected<void, VaviStoreError> deleted;
    {
        // Held across the key store's delete: another thread asking for the key in between would
        // cache the old one, and everything sealed with it would be unreadable at the next start.
        std::lock_guard guard(m_lock);
        m_cachedKey.reset();
        m_keyHeld = false;
        deleted = m_keyStore->deleteKey();
    }
    if (!folderRemoved)
        return std::unexpected(VaviFileError{u"Could not remove the folder “"_s + QDir::toNativeSeparators(m_folder)
                                             + u"” with everything in it"_s});
    if (!deleted)
        return std::unexpected(deleted.error());
    return {};
}

} // namespace vavi
