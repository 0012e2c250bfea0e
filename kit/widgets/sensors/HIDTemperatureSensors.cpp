/*
 * Lists the hwmon temperature inputs once in open, then reads their files anew on each call of
 * read. The kept list holds names and paths but no values, so a sensor whose file stops answering
 * drops out of the result and comes back once it answers again.
 */
#include "kit/widgets/sensors/HIDTemperatureSensors.h"

#include "kit/widgets/sensors/Hwmon.h"

#include <QDir>

#include <cmath>

namespace kit {

std::unique_ptr<HIDTemperatureSensors> HIDTemperatureSensors::open(const QString &root)
{
    // A folder without chips still gives an object, one with an empty list; null means that the
    // folder itself is absent.
    if (!QDir(Hwmon::classFolder(root)).exists())
        return nullptr;
    QList<Sensor> sensors;
    for (const Hwmon::Chip &chip : Hwmon::chips(root)) {
        for (const Hwmon::Temperature &temperature : chip.temperatures) {
            // Input 1 of chip "nvme" without a label becomes "nvme 1". Names may repeat across
            // chips.
            const QString name = temperature.label.value_or(chip.name + u' ' + QString::number(temperature.index));
            sensors.append({name, temperature.inputPath});
        }
    }
    return std::unique_ptr<HIDTemperatureSensors>(new HIDTemperatureSensors(std::move(sensors)));
}

QList<NamedTemperature> HIDTemperatureSensors::read(const QStringList &prefixes)
{
    const std::lock_guard lock(m_lock);
    QList<NamedTemperature> found;
    for (const Sensor &sensor : m_sensors) {
        if (!prefixes.isEmpty()
            && std::ranges::none_of(prefixes, [&](const QString &prefix) { return sensor.name.startsWith(prefix); }))
            continue;
        const std::optional<double> value = Hwmon::celsius(sensor.inputPath);
        if (value && std::isfinite(*value))
            found.append({sensor.name, *value});
    }
    return found;
}

QStringList HIDTemperatureSensors::names() const
{
    QStringList names;
    for (const Sensor &sensor : m_sensors)
        names.append(sensor.name);
    return names;
}

} // namespace kit
