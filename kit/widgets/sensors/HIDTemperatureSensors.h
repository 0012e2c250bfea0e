#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

namespace kit {

struct NamedTemperature {
    QString name;
    double celsius = 0;
    friend bool operator==(const NamedTemperature &, const NamedTemperature &) = default;
};

// The machine's temperature sensors by name, found once when opened: here the temperature
// inputs of Linux's hwmon chips, each named by its label, or "<chip name> <n>" without one.
// Sensors that appear later are seen only by a new object. Reads may come from any thread.
class HIDTemperatureSensors {
public:
    // Nothing when the system has no hwmon folder under `root`.
    static std::unique_ptr<HIDTemperatureSensors> open(const QString &root);

    // The sensors whose names start with one of the prefixes (case-sensitive; no prefixes:
    // every sensor) and that give a finite value now, in the order they were found.
    QList<NamedTemperature> read(const QStringList &prefixes);

    QStringList names() const;

private:
    struct Sensor {
        QString name;
        QString inputPath;
    };
    explicit HIDTemperatureSensors(QList<Sensor> sensors) : m_sensors(std::move(sensors)) {}

    std::mutex m_lock;
    const QList<Sensor> m_sensors;
};

} // namespace kit
