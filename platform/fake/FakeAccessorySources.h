#pragma once

#include "kit/widgets/devices/AccessorySources.h"

#include <mutex>

namespace platform {

// Accessories a test sets, read from any thread, and changes it announces by hand. It counts
// the readings of the power sources, which every device reading asks for once.
class FakeAccessorySources final : public kit::AccessorySources {
    Q_OBJECT
public:
    using kit::AccessorySources::AccessorySources;

    std::vector<QVariantMap> powerSources() const override
    {
        std::lock_guard guard(m_mutex);
        ++m_readings;
        return m_powerSources;
    }
    std::vector<AudioDevice> audioDevices() const override
    {
        std::lock_guard guard(m_mutex);
        return m_audioDevices;
    }
    std::vector<QVariantMap> peripherals() const override
    {
        std::lock_guard guard(m_mutex);
        return m_peripherals;
    }

    void setPowerSources(std::vector<QVariantMap> sources)
    {
        std::lock_guard guard(m_mutex);
        m_powerSources = std::move(sources);
    }
    void setAudioDevices(std::vector<AudioDevice> devices)
    {
        std::lock_guard guard(m_mutex);
        m_audioDevices = std::move(devices);
    }
    void setPeripherals(std::vector<QVariantMap> peripherals)
    {
        std::lock_guard guard(m_mutex);
        m_peripherals = std::move(peripherals);
    }
    int readings() const
    {
        std::lock_guard guard(m_mutex);
        return m_readings;
    }

    void announcePowerSources() { Q_EMIT powerSourcesChanged(); }
    void announceDevices() { Q_EMIT devicesChanged(); }

private:
    mutable std::mutex m_mutex;
    std::vector<QVariantMap> m_powerSources;
    std::vector<AudioDevice> m_audioDevices;
    std::vector<QVariantMap> m_peripherals;
    mutable int m_readings = 0;
};

} // namespace platform
