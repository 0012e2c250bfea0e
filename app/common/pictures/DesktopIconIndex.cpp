/*
 * Turns the icon values of desktop entries into picture files ahead of time, so a lookup is a few
 * reads from memory. A reading comes in through the constructor or the entries' refreshed signal
 * and goes to `resolve`, which takes a matching result left by `prepare` or posts `filesOf` to the
 * worker. Both ways end in `adopt`, which replaces the index and its files and announces it. The
 * prepared result is shared by the whole process behind a mutex.
 */
#include "app/common/pictures/DesktopIconIndex.h"

#include "platform/desktop/DesktopEntries.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>

#include <mutex>

namespace app {

namespace {

// Where the value's picture is: an absolute path that holds a picture as it stands, a name
// through the theme. A relative path is neither.
std::optional<QString> pictureFile(const QString &value, platform::IconThemeLookup &lookup)
{
    if (QFileInfo(value).isAbsolute()) {
        if (!QFileInfo(value).isFile() || QImageReader::imageFormat(value).isEmpty())
            return std::nullopt;
        return value;
    }
    return lookup.file(value);
}

// What the last `prepare` resolved, for the reading and theme it resolved them from.
struct Prepared {
    std::shared_ptr<const platform::DesktopEntryIndex> index;
    platform::IconThemeLookup::Setting theme;
    QHash<QString, QString> files;
};

std::mutex preparedLock;

std::optional<Prepared> &prepared()
{
    static std::optional<Prepared> kept;
    return kept;
}

bool sameTheme(const platform::IconThemeLookup::Setting &a, const platform::IconThemeLookup::Setting &b)
{
    return a.themeName == b.themeName && a.searchPaths == b.searchPaths && a.fallbackPaths == b.fallbackPaths;
}

} // namespace

void DesktopIconIndex::prepare(std::shared_ptr<const platform::DesktopEntryIndex> index,
                               const platform::IconThemeLookup::Setting &theme)
{
    if (!index)
        return;
    // Resolved before the lock is taken, so a `resolve` on another thread waits for the swap alone
    // and not for the theme lookups.
    Files files = filesOf(*index, theme);
    const std::scoped_lock lock(preparedLock);
    prepared() = Prepared{.index = std::move(index), .theme = theme, .files = std::move(files)};
}

DesktopIconIndex::Files DesktopIconIndex::filesOf(const platform::DesktopEntryIndex &index,
                                                  const platform::IconThemeLookup::Setting &theme)
{
    platform::IconThemeLookup lookup(theme);
    Files files;
    for (const platform::DesktopEntryIndex::Entry &entry : index.entries()) {
        // Entries sharing a value are resolved once. A value without a picture is not stored, so
        // the next entry naming it tries again.
        if (!entry.icon || files.contains(*entry.icon))
            continue;
        if (std::optional<QString> file = pictureFile(*entry.icon, lookup))
            files.insert(*entry.icon, *file);
    }
    return files;
}

platform::IconThemeLookup::Setting DesktopIconIndex::currentTheme()
{
    return {QIcon::themeName(), QIcon::themeSearchPaths(), QIcon::fallbackSearchPaths()};
}

DesktopIconIndex::DesktopIconIndex(platform::DesktopEntries &entries, platform::IconThemeLookup::Setting theme,
                                             QObject *parent)
    : QObject(parent), m_entries(entries), m_theme(std::move(theme))
{
    connect(&m_entries, &platform::DesktopEntries::refreshed, this, [this] { resolve(m_entries.current()); });
    resolve(m_entries.current());
}

std::optional<QString> DesktopIconIndex::iconOf(const QString &bundleID) const
{
    if (!m_index)
        return std::nullopt;
    // The window class is tried only when no entry has the id; an entry found by id but lacking an
    // icon ends the search with nothing.
    std::optional<platform::DesktopEntryIndex::Entry> entry = m_index->byID(bundleID);
    if (!entry)
        entry = m_index->byWindowClass(std::nullopt, bundleID);
    if (!entry || !entry->icon)
        return std::nullopt;
    if (const auto file = m_files.constFind(*entry->icon); file != m_files.cend())
        return *file;
    return std::nullopt;
}

void DesktopIconIndex::resolve(std::shared_ptr<const platform::DesktopEntryIndex> index)
{
    if (!index)
        return;
    // Taken only with no older reading on the worker, whose answer would come after it.
    if (m_resolving == 0) {
        std::optional<Files> ready;
        {
            const std::scoped_lock lock(preparedLock);
            // The reading is compared by pointer, so an equal index held in another object does
            // not match. The files are copied, which leaves the kept result for a further index.
            if (const std::optional<Prepared> &kept = prepared();
                kept && kept->index == index && sameTheme(kept->theme, m_theme))
                ready = kept->files;
        }
        if (ready) {
            adopt(std::move(index), std::move(*ready));
            return;
        }
    }
    // The worker is serial and answers in order, so the last reading handed over is adopted last.
    ++m_resolving;
    // The job holds its own share of the index and a copy of the theme, so the work on the worker
    // thread reads no member.
    m_worker.post([this, index, theme = m_theme] {
        Files files = filesOf(*index, theme);
        QMetaObject::invokeMethod(
            this,
            [this, index, files = std::move(files)]() mutable {
                // Runs on this object's thread through the queued call, so the count needs no
                // lock.
                --m_resolving;
                adopt(index, std::move(files));
            },
            Qt::QueuedConnection);
    });
}

void DesktopIconIndex::adopt(std::shared_ptr<const platform::DesktopEntryIndex> index, Files files)
{
    // Both change in one step, because `iconOf` looks up a value from the index in the files
    // resolved for that same reading.
    m_index = std::move(index);
    m_files = std::move(files);
    Q_EMIT resolved();
}

} // namespace app
