#include "app/common/pictures/DesktopIconIndex.h"

#include "platform/desktop/DesktopEntries.h"

#include <QFileInfo>
#include <QIcon>
#include <QImageReader>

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

} // namespace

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
    // The worker is serial and answers in order, so the last reading handed over is adopted last.
    m_worker.post([this, index, theme = m_theme] {
        platform::IconThemeLookup lookup(theme);
        Files files;
        for (const platform::DesktopEntryIndex::Entry &entry : index->entries()) {
            if (!entry.icon || files.contains(*entry.icon))
                continue;
            if (std::optional<QString> file = pictureFile(*entry.icon, lookup))
                files.insert(*entry.icon, *file);
        }
        QMetaObject::invokeMethod(
            this, [this, index, files = std::move(files)]() mutable { adopt(index, std::move(files)); },
            Qt::QueuedConnection);
    });
}

void DesktopIconIndex::adopt(std::shared_ptr<const platform::DesktopEntryIndex> index, Files files)
{
    m_index = std::move(index);
    m_files = std::move(files);
    Q_EMIT resolved();
}

} // namespace app
