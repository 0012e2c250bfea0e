#pragma once

#include "app/common/pictures/AppIconIndex.h"
#include "kit/concurrency/Worker.h"
#include "platform/desktop/DesktopEntryIndex.h"
#include "platform/desktop/IconThemeLookup.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace platform {
class DesktopEntries;
}

namespace app {

// The applications' icons as the desktop entries name them, each resolved to its picture file.
// Resolving a theme name means listing the theme's folders, so every entry's `Icon=` is
// resolved on a worker thread whenever the entries are read again; `iconOf` then answers from
// memory. Until the first resolving is done it knows no icon, and `resolved` says when it knows
// more.
class DesktopIconIndex final : public QObject, public AppIconIndex {
    Q_OBJECT

public:
    // The icon theme as QIcon sees it now; read on the UI thread.
    static platform::IconThemeLookup::Setting currentTheme();

    // Resolves the icons of `index` through `theme` on the calling thread and keeps them for the
    // next index made over the same reading and theme, which then knows them at once instead of
    // resolving them beside the panel's first show. Any thread; the last call's are kept.
    static void prepare(std::shared_ptr<const platform::DesktopEntryIndex> index,
                        const platform::IconThemeLookup::Setting &theme);

    DesktopIconIndex(platform::DesktopEntries &entries, platform::IconThemeLookup::Setting theme,
                          QObject *parent = nullptr);

    // The picture file of the entry whose id is `bundleID`, else of the one whose window class
    // is; none for an unknown id, an entry without an icon, or an icon that cannot be found.
    std::optional<QString> iconOf(const QString &bundleID) const override;

Q_SIGNALS:
    // The icons of a new reading of the entries are resolved.
    void resolved();

private:
    // Picture files by `Icon=` value.
    using Files = QHash<QString, QString>;

    static Files filesOf(const platform::DesktopEntryIndex &index, const platform::IconThemeLookup::Setting &theme);
    void resolve(std::shared_ptr<const platform::DesktopEntryIndex> index);
    void adopt(std::shared_ptr<const platform::DesktopEntryIndex> index, Files files);

    platform::DesktopEntries &m_entries;
    platform::IconThemeLookup::Setting m_theme;
    std::shared_ptr<const platform::DesktopEntryIndex> m_index;
    Files m_files;
    // Readings handed to the worker and not yet adopted.
    int m_resolving = 0;
    // Last, so it stops first: no resolving outlives what it answers to.
    kit::Worker m_worker{QStringLiteral("DesktopIconIndex"), kit::Worker::drop, QThread::LowPriority};
};

} // namespace app
