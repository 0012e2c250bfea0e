#include "platform/fake/FakeHapticDevices.h"

namespace platform {

namespace {

class FakeActuator final : public kit::HapticActuators::Actuator {
public:
    FakeActuator(FakeHapticActuators &owner, quint64 deviceId) : m_owner(owner), m_deviceId(deviceId) {}

    bool actuate(qint32 actuationId) override
    {
        m_owner.actuations.append({m_deviceId, actuationId});
        return !m_owner.refusing.contains(m_deviceId);
    }

private:
    FakeHapticActuators &m_owner;
    quint64 m_deviceId;
};

} // namespace

std::vector<quint64> FakeHapticActuators::deviceIds()
{
    ++scans;
    return devices;
}

std::unique_ptr<kit::HapticActuators::Actuator> FakeHapticActuators::open(quint64 deviceId)
{
    if (unopenable.contains(deviceId))
        return nullptr;
    return std::make_unique<FakeActuator>(*this, deviceId);
}

} // namespace platform
