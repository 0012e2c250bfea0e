#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace kit {

// A piece of work that a view holds a yes-or-no demand on by key, for a demand item that names
// its target only as an object (one item serves the monitors of several areas). The monitor runs
// while any key is held.
class DemandTarget {
public:
    virtual void demand(const QString &key, bool active) = 0;

protected:
    ~DemandTarget() = default;
};

// The same for a piece of work that reads folders: each key holds a list of them.
class FolderDemandTarget {
public:
    virtual void demandFolders(const QString &key, const QStringList &folders, bool active) = 0;

protected:
    ~FolderDemandTarget() = default;
};

} // namespace kit

Q_DECLARE_INTERFACE(kit::DemandTarget, "app.orlanthe.kit.DemandTarget")
Q_DECLARE_INTERFACE(kit::FolderDemandTarget, "app.orlanthe.kit.FolderDemandTarget")
