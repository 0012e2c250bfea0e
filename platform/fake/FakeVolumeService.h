#pragma once

#include "kit/widgets/monitors/VolumeService.h"

#include <QMetaObject>

#include <mutex>

namespace platform {

// Mounted file systems a test sets, and ejects it records and answers by hand. `volumes` may be
// asked from the monitor's queue, so the list is guarded.
class FakeVolumeService final : public kit::VolumeService {
    Q_OBJECT
public:
    struct EjectCall {
        QString mountPoint;
        Eject how = Eject::normal;
        EjectDone done;
    };

    using kit::VolumeService::VolumeService;

    std::vector<Volume> volumes() const override
    {
        std::lock_guard guard(m_mutex);
        return m_volumes;
    }
    void eject(const QString &mountPoint, Eject how, EjectDone done) override
    {
        m_ejects.push_back({mountPoint, how, std::move(done)});
    }

    void setVolumes(std::vector<Volume> volumes)
    {
        std::lock_guard guard(m_mutex);
        m_volumes = std::move(volumes);
    }
    std::vector<EjectCall> &ejects() { return m_ejects; }
    void announce() { Q_EMIT volumesChanged(); }

private:
    mutable std::mutex m_mutex;
    std::vector<Volume> m_volumes;
    std::vector<EjectCall> m_ejects;
};

} // namespace platform
