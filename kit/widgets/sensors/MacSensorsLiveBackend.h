#pragma once

#include "kit/widgets/sensors/MacSensorsBackend.h"

#include <QHash>
#include <QString>

#include <memory>

namespace kit {

namespace Hwmon {
struct Chip;
}

// The machine's sensors through Linux's hwmon under `root` ("/" outside tests); nothing is
// written. There is no controller connection on Linux, so controller keys are answered from
// the drivers: `applesmc` on Intel Macs labels its temperatures with their keys ("TC0P"), and
// "FNum" and the fan keys "F<i>Ac", "F<i>Mn", "F<i>Mx" read the first chip with fans, its
// fan count and fan<i+1>'s input, min and max. A failed open is not retried until `reset`.
class MacSensorsLiveBackend final : public MacSensorsBackend {
public:
    explicit MacSensorsLiveBackend(QString root);
    ~MacSensorsLiveBackend() override;

    std::optional<double> smcValue(QStringView key) override;
    QList<NamedTemperature> hidTemperatures(const QStringList &prefixes) override;
    void reset() override;

private:
    struct Controller;
    void openController();

    const QString m_root;
    std::unique_ptr<Controller> m_smc;
    bool m_smcOpened = false;
    std::unique_ptr<HIDTemperatureSensors> m_hid;
    bool m_hidOpened = false;
};

} // namespace kit
