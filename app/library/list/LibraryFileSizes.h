#pragma once

#include "core/records/VaviItem.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace app {

// The size of the one file of each single-file copy, read once per path for the run and never
// read again: a file that later grows, shrinks or goes keeps the size first read. Two copies of
// the same file share one entry; nothing is ever removed.
//
// A path not read yet answers none at once and is measured by `lstat` on a worker thread of its
// own; `sizeKnown` says when the answer is in, and from then on it is answered. A hung network
// mount therefore holds up only the worker, never the window. The library window's controller
// owns the one instance of the process; main thread only.
class LibraryFileSizes final : public QObject {
    Q_OBJECT

public:
    explicit LibraryFileSizes(QObject *parent = nullptr);
    ~LibraryFileSizes() override;

    // None for a copy that is no file, a copy of other than exactly one file, a folder, a path
    // that cannot be read, and a path whose size is still being read.
    std::optional<qint64> size(const vavi::VaviItem &item);

    // What `lstat` says of a path: its size, none for a folder or when it cannot be read.
    static std::optional<qint64> measure(const QString &path);

Q_SIGNALS:
    // The size of `path` was read (or found unreadable) and is now answered.
    void sizeKnown(const QString &path);

private:
    struct Worker;

    void store(const QString &path, std::optional<qint64> size);

    QHash<QString, std::optional<qint64>> m_cache;
    QSet<QString> m_pending;
    std::shared_ptr<Worker> m_worker;
};

} // namespace app
