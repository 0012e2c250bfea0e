#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace kit {

// The system's service of disks and their file systems (UDisks2 on Linux): what is mounted, how
// the desktop should treat it, and ejecting a drive.
class VolumeService : public QObject {
    Q_OBJECT
public:
    // One mounted file system and the hints about its drive.
    struct Volume {
        QString mountPoint;
        QString label;
        // The desktop should not show it at all.
        bool hintIgnore = false;
        // Part of the system (an internal disk); shown only on a drive that can leave.
        bool hintSystem = false;
        bool removable = false;
        bool ejectable = false;

        bool operator==(const Volume &) const = default;
    };
    enum class Eject { normal, force };
    using EjectDone = std::function<void(bool ejected)>;

    using QObject::QObject;
    ~VolumeService() override = default;

    // The mounted file systems; empty when the service cannot be asked in time. Any thread.
    virtual std::vector<Volume> volumes() const = 0;
    // Unmounts the file systems of the drive holding `mountPoint` (by force: each of them first,
    // even when busy) and ejects or powers off the drive. `done` runs once, on the main thread.
    virtual void eject(const QString &mountPoint, Eject how, EjectDone done) = 0;

Q_SIGNALS:
    // A file system came, went or got a new label.
    void volumesChanged();
};

} // namespace kit
